#pragma once
// The rules of DOS file names: which CP437 bytes a name may hold, upper case,
// the 8.3 form, the name DOS stores when a file is created, and the short
// aliases given to host names that are no 8.3 names.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// True for a byte that may stand in the base or extension of a DOS name:
// not a control byte, blank, dot, or one of " * + , / : ; < = > ? [ \ ] |.
bool IsDosNameChar(uint8_t byte);

// DOS upper case: a-z and the CP437 letters that have an upper-case partner
// (ç ü é ä å æ ö ñ).
uint8_t DosUpperChar(uint8_t byte);
std::string DosUpper(std::string_view cp437);

// A valid 8.3 name: 1-8 base characters, optionally a dot and 1-3 extension
// characters.
bool IsShortName(std::string_view cp437);

// The name DOS stores for a new file of this name: upper case, base cut to 8
// and extension to 3 characters, a trailing dot dropped. nullopt when the name
// holds a character DOS forbids, more than one dot, or no base.
std::optional<std::string> ShortNameForCreate(std::string_view cp437);

// The DOS names of a directory's visible host names. host_names must be in
// ascending byte order; the result holds one DOS name for each, in the same
// order. Names that are valid 8.3 names in CP437 keep them (upper-cased; the
// first host name to claim an upper-cased name keeps it). Every other name
// gets the alias PRE~HHHH.EXT, made from the host name alone (HHHH: 4 base-36
// digits of its hash), so it does not change when other files come and go.
// Where two names meet on one alias, the one later in byte order takes the
// next alias of its own sequence. A name left without a free alias after a
// few tries (only in a folder made to collide) gets "": DOS cannot see it.
std::vector<std::string> AssignDosNames(const std::vector<std::string>& host_names);
// Whether a host name is its own DOS name whatever else its folder holds:
// an upper-case 8.3 name of ASCII bytes. Such names claim their own names
// first, in byte order, and every other spelling of one (a lower-case
// letter, a byte of UTF-8) comes later in that order; an alias has no
// such name.
bool IsOwnDosName(std::string_view host_name);
std::vector<std::string> AssignDosNames(std::span<const std::string_view> host_names);

// How a DOS shows host names. Dos83: as DOS does (8.3 names, aliases).
// HostNames: as the Linux FBB does, each host name as it is (long names,
// blanks and letter case kept), found ignoring the case of ASCII letters
// (its strcmpi), never by an alias; a name holding a control byte or a
// backslash, which no DOS path can spell, is not shown.
enum class DosNaming { Dos83, HostNames };

// The key a host name is found by with HostNames: ASCII a-z as A-Z, every
// other byte as it is.
std::string HostNameKey(std::string_view name);
// Whether a host name is one HostNames shows.
bool IsShownHostName(std::string_view name);
// The directory search's match with HostNames: "*.*" and "*" match every
// name; otherwise * and ? as wildcards over the name's key.
bool HostWildcardMatch(std::string_view upper_pattern, std::string_view name);

}  // namespace vorlane
