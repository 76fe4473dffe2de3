#include "describe/extension_table.h"

// Rows 1 to 6 test the path, the rest its extension; the row numbers are the
// order of testing. A few keys sort out of alphabetical order, and the block
// at the end (BMP to COM) comes after Z80 on purpose: it overrides the path
// tests for those files. COM is tested twice.

namespace vorlane {

using namespace std::string_view_literals;

const std::array<ExtensionRow, kExtensionRows> ExtensionTable = {{
    {TestKind::PathTest, ".BMP", "Windows Bitmap image\0"sv},                         // 1
    {TestKind::PathTest, ".JPG", "A nice looking JPG image\0"sv},                     // 2
    {TestKind::PathTest, ".WAV", "Windows Wave SoundFile.\0"sv},                      // 3
    {TestKind::PathTest, ".VOC", "Sound Blaster Voice File.\0"sv},                    // 4
    {TestKind::PathTest, ".TXT", "Normal ASCII text file.\0"sv},                      // 5
    {TestKind::PathTest, ".PCD", "Kodak Photo CD image.\0"sv},                        // 6
    {TestKind::ExtensionTest, "A86", "Assembler source"sv},                           // 7
    {TestKind::ExtensionTest, "ADA", "ADA language source"sv},                        // 8
    {TestKind::ExtensionTest, "ADD", "ADD-in menu (Lotus Manuscript)"sv},             // 9
    {TestKind::ExtensionTest, "ADF", "Adapter description file (PS/2)"sv},            // 10
    {TestKind::ExtensionTest, "ADL", "Adapter description library (QEMM)"sv},         // 11
    {TestKind::ExtensionTest, "ADN", "Add-in utility (Lotus 1-2-3)"sv},               // 12
    {TestKind::ExtensionTest, "ADS", "ADA package declarations"sv},                   // 13
    {TestKind::ExtensionTest, "AIF", "Audio Interchange File (Apple)"sv},             // 14
    {TestKind::ExtensionTest, "AIS", "Velvet Studio instrument"sv},                   // 15
    {TestKind::ExtensionTest, "ALA", "Alarm file (various)"sv},                       // 16
    {TestKind::ExtensionTest, "ALM", "Aley's Module (music)"sv},                      // 17
    {TestKind::ExtensionTest, "ALT", "Alternate menu file (WordPerfect)"sv},          // 18
    {TestKind::ExtensionTest, "AMS", "Velvet Studio/Extreme's Tracker module"sv},     // 19
    {TestKind::ExtensionTest, "ANS", "ANSI graphics text"sv},                         // 20
    {TestKind::ExtensionTest, "ANI", "Windows animated cursor"sv},                    // 21
    {TestKind::ExtensionTest, "ANN", "Windows help annotations"sv},                   // 22
    {TestKind::ExtensionTest, "ASE", "Velvet Studio sample"sv},                       // 23
    {TestKind::ExtensionTest, "ASI", "Assembler include file"sv},                     // 24
    {TestKind::ExtensionTest, "ASM", "Assembler source"sv},                           // 25
    {TestKind::ExtensionTest, "AU", "Sun/NeXT/DEC Audio file"sv},                     // 26
    {TestKind::ExtensionTest, "AUX", "TeX auxiliary file"sv},                         // 27
    {TestKind::ExtensionTest, "AV", "Audio/video file"sv},                            // 28
    {TestKind::ExtensionTest, "AVI", "Movie clip"sv},                                 // 29
    {TestKind::ExtensionTest, "AVR", "Audio Visual Research sound (Atari)"sv},        // 30
    {TestKind::ExtensionTest, "AWK", "AWK script"sv},                                 // 31
    {TestKind::ExtensionTest, "BAK", "Backup file"sv},                                // 32
    {TestKind::ExtensionTest, "BAS", "BASIC source"sv},                               // 33
    {TestKind::ExtensionTest, "BAT", "DOS batch file"sv},                             // 34
    {TestKind::ExtensionTest, "BFC", "Windows 95 Briefcase"sv},                       // 35
    {TestKind::ExtensionTest, "BFF", "Backup file format (AIX)"sv},                   // 36
    {TestKind::ExtensionTest, "BGI", "Borland Garphic Interface"sv},                  // 37
    {TestKind::ExtensionTest, "BIN", "Binary file"sv},                                // 38
    {TestKind::ExtensionTest, "BIX", "Library index (various)"sv},                    // 39
    {TestKind::ExtensionTest, "BTM", "4DOS batch-to-memory file"sv},                  // 40
    {TestKind::ExtensionTest, "C", "C language source"sv},                            // 41
    {TestKind::ExtensionTest, "C01", "Typhoon wave file"sv},                          // 42
    {TestKind::ExtensionTest, "CAB", "Microsoft cabinet archive"sv},                  // 43
    {TestKind::ExtensionTest, "CAL", "Windows calendar file"sv},                      // 44
    {TestKind::ExtensionTest, "CAZ", "Compressed install file (CA)"sv},               // 45
    {TestKind::ExtensionTest, "CBL", "COBOL source"sv},                               // 46
    {TestKind::ExtensionTest, "CDA", "CD audio track"sv},                             // 47
    {TestKind::ExtensionTest, "CDR", "CorelDRAW drawing"sv},                          // 48
    {TestKind::ExtensionTest, "CFG", "Configuration file"sv},                         // 49
    {TestKind::ExtensionTest, "CGM", "Computer Graphics Metafile"sv},                 // 50
    {TestKind::ExtensionTest, "CHR", "Borland BGI stroked font"sv},                   // 51
    {TestKind::ExtensionTest, "CNF", "Configuration file"sv},                         // 52
    {TestKind::ExtensionTest, "COM", "Executable file"sv},                            // 53
    {TestKind::ExtensionTest, "CPL", "Windows control panel applet"sv},               // 54
    {TestKind::ExtensionTest, "CPP", "C++ language source"sv},                        // 55
    {TestKind::ExtensionTest, "CRT", "Internet Security Certificate"sv},              // 56
    {TestKind::ExtensionTest, "CTL", "Control file (various)"sv},                     // 57
    {TestKind::ExtensionTest, "CUR", "Windows cursor"sv},                             // 58
    {TestKind::ExtensionTest, "DAT", "Data file"sv},                                  // 59
    {TestKind::ExtensionTest, "DBD", "Database description file"sv},                  // 60
    {TestKind::ExtensionTest, "DBF", "dBASE database"sv},                             // 61
    {TestKind::ExtensionTest, "DBG", "Debugger symbol file"sv},                       // 62
    {TestKind::ExtensionTest, "DCM", "DICOM medical image"sv},                        // 63
    {TestKind::ExtensionTest, "DCR", "Shockwave movie (Director)"sv},                 // 64
    {TestKind::ExtensionTest, "DCT", "Dictionary file"sv},                            // 65
    {TestKind::ExtensionTest, "DER", "Internet Security Certificate"sv},              // 66
    {TestKind::ExtensionTest, "DEW", "Machintosh SoundCap recorded inst."sv},         // 67
    {TestKind::ExtensionTest, "DIC", "Text Document"sv},                              // 68
    {TestKind::ExtensionTest, "DOC", "Text Document"sv},                              // 69
    {TestKind::ExtensionTest, "DIF", "Data Interchange Format"sv},                    // 70
    {TestKind::ExtensionTest, "DIG", "Sound Designer audio file"sv},                  // 71
    {TestKind::ExtensionTest, "DIR", "Macromedia Director movie"sv},                  // 72
    {TestKind::ExtensionTest, "DMF", "Delusion Digital Music File"sv},                // 73
    {TestKind::ExtensionTest, "DOT", "Word document template"sv},                     // 74
    {TestKind::ExtensionTest, "DRW", "Drawing (Micrografx Draw)"sv},                  // 75
    {TestKind::ExtensionTest, "DSC", "Description file"sv},                           // 76
    {TestKind::ExtensionTest, "DSF", "Micrografx Designer drawing"sv},                // 77
    {TestKind::ExtensionTest, "DSM", "Digital Sound Module (DSIK)"sv},                // 78
    {TestKind::ExtensionTest, "DTM", "DigiTrekker module"sv},                         // 79
    {TestKind::ExtensionTest, "DUN", "Dial-Up Networking file"sv},                    // 80
    {TestKind::ExtensionTest, "DV", "Digital video file"sv},                          // 81
    {TestKind::ExtensionTest, "DWD", "DiamondWare digitized sound"sv},                // 82
    {TestKind::ExtensionTest, "DXF", "AutoCAD drawing exchange format"sv},            // 83
    {TestKind::ExtensionTest, "DXR", "Protected Director movie"sv},                   // 84
    {TestKind::ExtensionTest, "ECD", "Electronic catalogue data"sv},                  // 85
    {TestKind::ExtensionTest, "EKA", "Keyboard layout file"sv},                       // 86
    {TestKind::ExtensionTest, "EMD", "Extended module (music)"sv},                    // 87
    {TestKind::ExtensionTest, "EML", "Internet mail message"sv},                      // 88
    {TestKind::ExtensionTest, "ENC", "Movie Clip"sv},                                 // 89
    {TestKind::ExtensionTest, "ENG", "English language file"sv},                      // 90
    {TestKind::ExtensionTest, "EXC", "Text Document"sv},                              // 91
    {TestKind::ExtensionTest, "F2R", "Farandole Composer linear module"sv},           // 92
    {TestKind::ExtensionTest, "F3R", "Farandole Composer blocked module"sv},          // 93
    {TestKind::ExtensionTest, "FFF", "Gravis UltraSound PnP patch bank"sv},           // 94
    {TestKind::ExtensionTest, "FND", "Windows saved search"sv},                       // 95
    {TestKind::ExtensionTest, "FNK", "FunkTracker module"sv},                         // 96
    {TestKind::ExtensionTest, "FON", "Font file"sv},                                  // 97
    {TestKind::ExtensionTest, "FNT", "Font file"sv},                                  // 98
    {TestKind::ExtensionTest, "FLC", "Movie file"sv},                                 // 99
    {TestKind::ExtensionTest, "FLI", "Movie file"sv},                                 // 100
    {TestKind::ExtensionTest, "FSM", "Farandole Composer sample"sv},                  // 101
    {TestKind::ExtensionTest, "G72", "G.721 compressed audio"sv},                     // 102
    {TestKind::ExtensionTest, "GD", "Graphics driver"sv},                             // 103
    {TestKind::ExtensionTest, "GDE", "Guide file"sv},                                 // 104
    {TestKind::ExtensionTest, "GER", "German language file"sv},                       // 105
    {TestKind::ExtensionTest, "GFX", "Graphics file"sv},                              // 106
    {TestKind::ExtensionTest, "GKH", "Ensoniq EPS family disk image"sv},              // 107
    {TestKind::ExtensionTest, "GRF", "Graph file (various)"sv},                       // 108
    {TestKind::ExtensionTest, "GRP", "Windows program group"sv},                      // 109
    {TestKind::ExtensionTest, "GSM", "GSM compressed sound"sv},                       // 110
    {TestKind::ExtensionTest, "GX1", "Show Partner graphics"sv},                      // 111
    {TestKind::ExtensionTest, "H", "C language Header include file"sv},               // 112
    {TestKind::ExtensionTest, "HCO", "Help compiler output"sv},                       // 113
    {TestKind::ExtensionTest, "HDB", "ACT! history database"sv},                      // 114
    {TestKind::ExtensionTest, "HIS", "History file"sv},                               // 115
    {TestKind::ExtensionTest, "HLB", "Help library (VAX VMS)"sv},                     // 116
    {TestKind::ExtensionTest, "HLP", "Help file"sv},                                  // 117
    {TestKind::ExtensionTest, "HUN", "Hungarian language file"sv},                    // 118
    {TestKind::ExtensionTest, "HYP", "Hyphenation dictionary"sv},                     // 119
    {TestKind::ExtensionTest, "I", "Preprocessed C source"sv},                        // 120
    {TestKind::ExtensionTest, "ICO", "Windows icon"sv},                               // 121
    {TestKind::ExtensionTest, "IDF", "MIDI instrument definition"sv},                 // 122
    {TestKind::ExtensionTest, "IDX", "Index file"sv},                                 // 123
    {TestKind::ExtensionTest, "IFF", "Interchange File Format (Amiga)"sv},            // 124
    {TestKind::ExtensionTest, "IN", "Input"sv},                                       // 125
    {TestKind::ExtensionTest, "INC", "Include file"sv},                               // 126
    {TestKind::ExtensionTest, "INF", "Setup Information or 7+ Info-file"sv},          // 127
    {TestKind::ExtensionTest, "INI", "Initialization file"sv},                        // 128
    {TestKind::ExtensionTest, "INP", "Input"sv},                                      // 129
    {TestKind::ExtensionTest, "INR", "Installer response file"sv},                    // 130
    {TestKind::ExtensionTest, "INS", "Ensoniq EPS family intrument file"sv},          // 131
    {TestKind::ExtensionTest, "ISU", "InstallShield uninstall script"sv},             // 132
    {TestKind::ExtensionTest, "IST", "Digitrakker instrument"sv},                     // 133
    {TestKind::ExtensionTest, "KBD", "Keyboard layout file"sv},                       // 134
    {TestKind::ExtensionTest, "KBM", "Keyboard mapping file"sv},                      // 135
    {TestKind::ExtensionTest, "KRZ", "Kurzweil K2000 sample"sv},                      // 136
    {TestKind::ExtensionTest, "L2", "MPEG audio file"sv},                             // 137
    {TestKind::ExtensionTest, "L3", "MPEG audio file"sv},                             // 138
    {TestKind::ExtensionTest, "LBL", "Label file"sv},                                 // 139
    {TestKind::ExtensionTest, "LEX", "Lexicon (dictionary)"sv},                       // 140
    {TestKind::ExtensionTest, "LG", "Logo language procedure"sv},                     // 141
    {TestKind::ExtensionTest, "LIS", "Listing"sv},                                    // 142
    {TestKind::ExtensionTest, "LJ", "LaserJet printer text"sv},                       // 143
    {TestKind::ExtensionTest, "LJ2", "LaserJet II printer file"sv},                   // 144
    {TestKind::ExtensionTest, "LNG", "Language file"sv},                              // 145
    {TestKind::ExtensionTest, "LNK", "Windows shortcut"sv},                           // 146
    {TestKind::ExtensionTest, "LST", "Listing"sv},                                    // 147
    {TestKind::ExtensionTest, "LTG", "Listing"sv},                                    // 148
    {TestKind::ExtensionTest, "M", "MATLAB or Mathematica source"sv},                 // 149
    {TestKind::ExtensionTest, "M1V", "Movie Clip"sv},                                 // 150
    {TestKind::ExtensionTest, "M3U", "museArc playlist file"sv},                      // 151
    {TestKind::ExtensionTest, "MAK", "Makefile"sv},                                   // 152
    {TestKind::ExtensionTest, "MAN", "Unix manual page"sv},                           // 153
    {TestKind::ExtensionTest, "MAP", "Linker map file"sv},                            // 154
    {TestKind::ExtensionTest, "MAR", "Macro assembly language source  (VAX VMS)"sv},  // 155
    {TestKind::ExtensionTest, "MAT", "MATLAB data file"sv},                           // 156
    {TestKind::ExtensionTest, "MAU", "Music file"sv},                                 // 157
    {TestKind::ExtensionTest, "MDL", "Digitrakker module"sv},                         // 158
    {TestKind::ExtensionTest, "ME", "Read me text"sv},                                // 159
    {TestKind::ExtensionTest, "MEN", "Menu file"sv},                                  // 160
    {TestKind::ExtensionTest, "MES", "Message file"sv},                               // 161
    {TestKind::ExtensionTest, "MK", "Makefile"sv},                                    // 162
    {TestKind::ExtensionTest, "MNF", "Studio 4.0"sv},                                 // 163
    {TestKind::ExtensionTest, "MNU", "Menu file"sv},                                  // 164
    {TestKind::ExtensionTest, "MOV", "Movie Clip"sv},                                 // 165
    {TestKind::ExtensionTest, "MP2", "MPEG audio file"sv},                            // 166
    {TestKind::ExtensionTest, "MP3", "MPEG audio file"sv},                            // 167
    {TestKind::ExtensionTest, "MPA", "Media Clip"sv},                                 // 168
    {TestKind::ExtensionTest, "MPE", "Movie Clip"sv},                                 // 169
    {TestKind::ExtensionTest, "MPG", "Movie Clip"sv},                                 // 170
    {TestKind::ExtensionTest, "MPV", "Media Clip"sv},                                 // 171
    {TestKind::ExtensionTest, "MSG", "Message file"sv},                               // 172
    {TestKind::ExtensionTest, "MSN", "Microsoft Network shortcut"sv},                 // 173
    {TestKind::ExtensionTest, "MSP", "Microsoft Paint picture"sv},                    // 174
    {TestKind::ExtensionTest, "MTM", "MultiTracker module"sv},                        // 175
    {TestKind::ExtensionTest, "MUS", "Music file"sv},                                 // 176
    {TestKind::ExtensionTest, "NIS", "Network information file"sv},                   // 177
    {TestKind::ExtensionTest, "NTS", "Notes file"sv},                                 // 178
    {TestKind::ExtensionTest, "NWS", "Usenet news message"sv},                        // 179
    {TestKind::ExtensionTest, "O01", "Typhoon vOice file"sv},                         // 180
    {TestKind::ExtensionTest, "OBD", "Microsoft Office binder"sv},                    // 181
    {TestKind::ExtensionTest, "OBT", "Microsoft Office binder template"sv},           // 182
    {TestKind::ExtensionTest, "OBZ", "Microsoft Office binder wizard"sv},             // 183
    {TestKind::ExtensionTest, "OKT", "Oktalyzer module"sv},                           // 184
    {TestKind::ExtensionTest, "OLB", "Object library"sv},                             // 185
    {TestKind::ExtensionTest, "OBJ", "Object file"sv},                                // 186
    {TestKind::ExtensionTest, "OPT", "Options file"sv},                               // 187
    {TestKind::ExtensionTest, "ORI", "Original file"sv},                              // 188
    {TestKind::ExtensionTest, "OUT", "Output file"sv},                                // 189
    {TestKind::ExtensionTest, "PAC", "Sound Blaster Studio package"sv},               // 190
    {TestKind::ExtensionTest, "PAL", "Palette file"sv},                               // 191
    {TestKind::ExtensionTest, "PAS", "Pascal source"sv},                              // 192
    {TestKind::ExtensionTest, "PAT", "Gravis UltraSound patch"sv},                    // 193
    {TestKind::ExtensionTest, "PBK", "Phonebook file"sv},                             // 194
    {TestKind::ExtensionTest, "PCM", "PCM sound file"sv},                             // 195
    {TestKind::ExtensionTest, "PDX", "Paradox index file"sv},                         // 196
    {TestKind::ExtensionTest, "PFM", "Pagemaker-related"sv},                          // 197
    {TestKind::ExtensionTest, "PGM", "Portable Graymap image"sv},                     // 198
    {TestKind::ExtensionTest, "PHN", "Phone number list"sv},                          // 199
    {TestKind::ExtensionTest, "PIC", "Picture file (various)"sv},                     // 200
    {TestKind::ExtensionTest, "PIF", "PIFEX"sv},                                      // 201
    {TestKind::ExtensionTest, "PLM", "DisorderTracker2 module"sv},                    // 202
    {TestKind::ExtensionTest, "PLS", "museArc playlist file"sv},                      // 203
    {TestKind::ExtensionTest, "POV", "POV-Ray scene description"sv},                  // 204
    {TestKind::ExtensionTest, "PPL", "PCBoard programming language"sv},               // 205
    {TestKind::ExtensionTest, "PPS", "PowerPoint slide show"sv},                      // 206
    {TestKind::ExtensionTest, "PRG", "Program source (dBASE, Clipper)"sv},            // 207
    {TestKind::ExtensionTest, "PS", "PostScript document"sv},                         // 208
    {TestKind::ExtensionTest, "PSD", "Adobe Photoshop image"sv},                      // 209
    {TestKind::ExtensionTest, "PSI", "Psion sound file"sv},                           // 210
    {TestKind::ExtensionTest, "PSM", "ProTracker Studio module"sv},                   // 211
    {TestKind::ExtensionTest, "PSP", "Pagemaker-related"sv},                          // 212
    {TestKind::ExtensionTest, "PTF", "ProTools session"sv},                           // 213
    {TestKind::ExtensionTest, "PTM", "PolyTracker module"sv},                         // 214
    {TestKind::ExtensionTest, "PWD", "Password file"sv},                              // 215
    {TestKind::ExtensionTest, "Q", "Q language script"sv},                            // 216
    {TestKind::ExtensionTest, "QA", "Q&A database (Symantec)"sv},                     // 217
    {TestKind::ExtensionTest, "QAI", "Q&A index (Symantec)"sv},                       // 218
    {TestKind::ExtensionTest, "QB", "QuickBooks data file"sv},                        // 219
    {TestKind::ExtensionTest, "QC", "QuickC program file"sv},                         // 220
    {TestKind::ExtensionTest, "QLB", "QuickBASIC library"sv},                         // 221
    {TestKind::ExtensionTest, "QPU", "QuickPak utility library"sv},                   // 222
    {TestKind::ExtensionTest, "QT", "Movie Clip"sv},                                  // 223
    {TestKind::ExtensionTest, "RA", "RealAudio File"sv},                              // 224
    {TestKind::ExtensionTest, "RAM", "RealAudio File"sv},                             // 225
    {TestKind::ExtensionTest, "RAW", "Raw data file"sv},                              // 226
    {TestKind::ExtensionTest, "REG", "Windows registry file"sv},                      // 227
    {TestKind::ExtensionTest, "REL", "Relocatable object file"sv},                    // 228
    {TestKind::ExtensionTest, "REQ", "Request file (FidoNet)"sv},                     // 229
    {TestKind::ExtensionTest, "RMI", "RIFF MIDI music"sv},                            // 230
    {TestKind::ExtensionTest, "RTF", "Rich Text Format document"sv},                  // 231
    {TestKind::ExtensionTest, "SAM", "Raw 8-bit sound sample"sv},                     // 232
    {TestKind::ExtensionTest, "SB", "Raw signed byte sound"sv},                       // 233
    {TestKind::ExtensionTest, "SBK", "SoundFont bank (AWE32)"sv},                     // 234
    {TestKind::ExtensionTest, "SCP", "Dial-up script"sv},                             // 235
    {TestKind::ExtensionTest, "SCR", "Screen saver or script"sv},                     // 236
    {TestKind::ExtensionTest, "SCT", "Scitex CT picture"sv},                          // 237
    {TestKind::ExtensionTest, "SD", "Sound Designer audio"sv},                        // 238
    {TestKind::ExtensionTest, "SDF", "Standard data format file"sv},                  // 239
    {TestKind::ExtensionTest, "SDK", "Roland S-series floppy image"sv},               // 240
    {TestKind::ExtensionTest, "SDR", "SmartDraw drawing"sv},                          // 241
    {TestKind::ExtensionTest, "SDS", "MIDI sample dump"sv},                           // 242
    {TestKind::ExtensionTest, "SDW", "Raw signed doubleword sound"sv},                // 243
    {TestKind::ExtensionTest, "SDX", "Sample dump exchange"sv},                       // 244
    {TestKind::ExtensionTest, "SF", "IRCAM sound file"sv},                            // 245
    {TestKind::ExtensionTest, "SF2", "SoundFont 2 bank"sv},                           // 246
    {TestKind::ExtensionTest, "SFD", "SoundStage sound file"sv},                      // 247
    {TestKind::ExtensionTest, "SFI", "SoundStage sound file info"sv},                 // 248
    {TestKind::ExtensionTest, "SFL", "LaserJet soft font (landscape)"sv},             // 249
    {TestKind::ExtensionTest, "SFP", "LaserJet soft font (portrait)"sv},              // 250
    {TestKind::ExtensionTest, "SFR", "Sonic Foundry sample resource"sv},              // 251
    {TestKind::ExtensionTest, "SHB", "Windows document shortcut"sv},                  // 252
    {TestKind::ExtensionTest, "SHS", "Windows shell scrap object"sv},                 // 253
    {TestKind::ExtensionTest, "SIM", "Simulation data"sv},                            // 254
    {TestKind::ExtensionTest, "SLD", "AutoCAD slide"sv},                              // 255
    {TestKind::ExtensionTest, "SLK", "SYLK spreadsheet"sv},                           // 256
    {TestKind::ExtensionTest, "SMP", "Sample file (various trackers)"sv},             // 257
    {TestKind::ExtensionTest, "SNC", "Sound clip"sv},                                 // 258
    {TestKind::ExtensionTest, "SND", "Sound file"sv},                                 // 259
    {TestKind::ExtensionTest, "SNG", "Studio 4.0"sv},                                 // 260
    {TestKind::ExtensionTest, "SOU", "Sound Blaster Studio sound"sv},                 // 261
    {TestKind::ExtensionTest, "SPG", "Sprite graphics"sv},                            // 262
    {TestKind::ExtensionTest, "SPL", "Digitrakker sample"sv},                         // 263
    {TestKind::ExtensionTest, "SPM", "Sprint macro file"sv},                          // 264
    {TestKind::ExtensionTest, "SPP", "Printer setup file"sv},                         // 265
    {TestKind::ExtensionTest, "SRC", "Source code file"sv},                           // 266
    {TestKind::ExtensionTest, "SUM", "Summary file"sv},                               // 267
    {TestKind::ExtensionTest, "SVX", "Amiga 8SVX sound"sv},                           // 268
    {TestKind::ExtensionTest, "SW", "Raw signed word sound"sv},                       // 269
    {TestKind::ExtensionTest, "SWP", "Swap file"sv},                                  // 270
    {TestKind::ExtensionTest, "SYS", "System file or device driver"sv},               // 271
    {TestKind::ExtensionTest, "SYW", "Yamaha SY series wave"sv},                      // 272
    {TestKind::ExtensionTest, "TAB", "Table"sv},                                      // 273
    {TestKind::ExtensionTest, "TAR", "Tape Archive (Unix)"sv},                        // 274
    {TestKind::ExtensionTest, "TAU", "Tau simulation data"sv},                        // 275
    {TestKind::ExtensionTest, "TBH", "Help text (Turbo)"sv},                          // 276
    {TestKind::ExtensionTest, "TBL", "Table"sv},                                      // 277
    {TestKind::ExtensionTest, "TC", "Turbo C configuration"sv},                       // 278
    {TestKind::ExtensionTest, "TCH", "Turbo C help file"sv},                          // 279
    {TestKind::ExtensionTest, "TD", "Turbo Debugger configuration"sv},                // 280
    {TestKind::ExtensionTest, "TDH", "Turbo Debugger help"sv},                        // 281
    {TestKind::ExtensionTest, "TDO", "To-do list"sv},                                 // 282
    {TestKind::ExtensionTest, "TEL", "Telephone list"sv},                             // 283
    {TestKind::ExtensionTest, "TLB", "Type library"sv},                               // 284
    {TestKind::ExtensionTest, "TMP", "Temporary file"sv},                             // 285
    {TestKind::ExtensionTest, "TP", "Turbo Pascal configuration"sv},                  // 286
    {TestKind::ExtensionTest, "TPL", "Turbo Pascal library"sv},                       // 287
    {TestKind::ExtensionTest, "TPM", "Turbo Pascal map file"sv},                      // 288
    {TestKind::ExtensionTest, "TPP", "Borland Pascal protected-mode unit"sv},         // 289
    {TestKind::ExtensionTest, "TPU", "Turbo Pascal unit"sv},                          // 290
    {TestKind::ExtensionTest, "TST", "Test file"sv},                                  // 291
    {TestKind::ExtensionTest, "TTF", "TrueType font"sv},                              // 292
    {TestKind::ExtensionTest, "TUT", "Tutorial file"sv},                              // 293
    {TestKind::ExtensionTest, "TXW", "Yamaha TX16W wave"sv},                          // 294
    {TestKind::ExtensionTest, "UB", "Raw unsigned byte sound"sv},                     // 295
    {TestKind::ExtensionTest, "UDW", "Raw unsigned doubleword sound"sv},              // 296
    {TestKind::ExtensionTest, "UG", "User guide"sv},                                  // 297
    {TestKind::ExtensionTest, "UI", "User interface definition"sv},                   // 298
    {TestKind::ExtensionTest, "ULA", "u-Law audio file"sv},                           // 299
    {TestKind::ExtensionTest, "ULS", "Upload list"sv},                                // 300
    {TestKind::ExtensionTest, "ULT", "UltraTracker module"sv},                        // 301
    {TestKind::ExtensionTest, "UNI", "MikMod module (UniMod)"sv},                     // 302
    {TestKind::ExtensionTest, "UPD", "Update file"sv},                                // 303
    {TestKind::ExtensionTest, "UPG", "Upgrade file"sv},                               // 304
    {TestKind::ExtensionTest, "URL", "Internet shortcut"sv},                          // 305
    {TestKind::ExtensionTest, "USR", "User file"sv},                                  // 306
    {TestKind::ExtensionTest, "UTL", "Utility file"sv},                               // 307
    {TestKind::ExtensionTest, "UW", "Raw unsigned word sound"sv},                     // 308
    {TestKind::ExtensionTest, "UWF", "UltraTracker wave file"sv},                     // 309
    {TestKind::ExtensionTest, "V8", "Covox 8-bit sound"sv},                           // 310
    {TestKind::ExtensionTest, "VAL", "Validation file"sv},                            // 311
    {TestKind::ExtensionTest, "VAP", "Voice application file"sv},                     // 312
    {TestKind::ExtensionTest, "VAR", "Variables file"sv},                             // 313
    {TestKind::ExtensionTest, "VER", "Version information"sv},                        // 314
    {TestKind::ExtensionTest, "VFN", "Voice font file"sv},                            // 315
    {TestKind::ExtensionTest, "VGA", "VGA driver or picture"sv},                      // 316
    {TestKind::ExtensionTest, "VGR", "Ventura Publisher graphics"sv},                 // 317
    {TestKind::ExtensionTest, "VIR", "Virus-infected file"sv},                        // 318
    {TestKind::ExtensionTest, "VOX", "Dialogic adpcm file "sv},                       // 319
    {TestKind::ExtensionTest, "WIZ", "Wizard file"sv},                                // 320
    {TestKind::ExtensionTest, "WK1", "Worksheet 123"sv},                              // 321
    {TestKind::ExtensionTest, "WKE", "Worksheet 123 (educational)"sv},                // 322
    {TestKind::ExtensionTest, "WKQ", "Quattro spreadsheet"sv},                        // 323
    {TestKind::ExtensionTest, "WKS", "Worksheet (Lotus or MS Works)"sv},              // 324
    {TestKind::ExtensionTest, "WP", "WordPerfect document"sv},                        // 325
    {TestKind::ExtensionTest, "WPF", "WordPerfect form"sv},                           // 326
    {TestKind::ExtensionTest, "WPG", "WordPerfect graphics"sv},                       // 327
    {TestKind::ExtensionTest, "WPM", "WordPerfect macro"sv},                          // 328
    {TestKind::ExtensionTest, "WR1", "Symphony worksheet"sv},                         // 329
    {TestKind::ExtensionTest, "WRI", "Windows Write document"sv},                     // 330
    {TestKind::ExtensionTest, "XBM", "X Window bitmap"sv},                            // 331
    {TestKind::ExtensionTest, "XCL", "Macro library (various)"sv},                    // 332
    {TestKind::ExtensionTest, "XLA", "Microsoft Excel add-in"sv},                     // 333
    {TestKind::ExtensionTest, "XLB", "Microsoft Excel table"sv},                      // 334
    {TestKind::ExtensionTest, "XLC", "Microsoft Excel chart"sv},                      // 335
    {TestKind::ExtensionTest, "XLK", "Microsoft Excel backup"sv},                     // 336
    {TestKind::ExtensionTest, "XLL", "Microsoft Excel add-in library"sv},             // 337
    {TestKind::ExtensionTest, "XLM", "Microsoft Excel macro"sv},                      // 338
    {TestKind::ExtensionTest, "XLS", "Microsoft Excel table"sv},                      // 339
    {TestKind::ExtensionTest, "XLT", "Microsoft Excel template"sv},                   // 340
    {TestKind::ExtensionTest, "XRF", "Cross-Reference file (various compilers)"sv},   // 341
    {TestKind::ExtensionTest, "Z", "compressed file (Unix)"sv},                       // 342
    {TestKind::ExtensionTest, "Z80", "Z80 assembly source (CP/M)"sv},                 // 343
    {TestKind::ExtensionTest, "BMP", "Windows Bitmap image"sv},                       // 344
    {TestKind::ExtensionTest, "PCX", "PCX picture"sv},                                // 345
    {TestKind::ExtensionTest, "JPG", "JPeg picture"sv},                               // 346
    {TestKind::ExtensionTest, "WAV", "Windows Wave SoundFile"sv},                     // 347
    {TestKind::ExtensionTest, "VOC", "SoundBlaster SoundFile"sv},                     // 348
    {TestKind::ExtensionTest, "PCD", "Kodak Photo CD image"sv},                       // 349
    {TestKind::ExtensionTest, "EXE", "Executable file"sv},                            // 350
    {TestKind::ExtensionTest, "COM", "Executable file"sv},                            // 351
}};

}  // namespace vorlane
