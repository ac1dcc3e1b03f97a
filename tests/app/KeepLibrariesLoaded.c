/* Preloaded into the runs of the game that the tests start (AddressSanitizer builds): every
 * library stays loaded until the process ends. The graphics driver is unloaded when the window
 * closes, before LeakSanitizer looks; what its globals still held would then look lost, in an
 * unknown module no suppression can name. */

int dlclose(void* handle) {
    (void)handle;
    return 0;
}
