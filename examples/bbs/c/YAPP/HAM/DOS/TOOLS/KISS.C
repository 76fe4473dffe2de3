/* KISS mode for the TNC */
int main(void) { return 0; }
