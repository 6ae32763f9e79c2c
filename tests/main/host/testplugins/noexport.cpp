// A library without the LoadPlug export.
extern "C" __attribute__((visibility("default"))) int NotTheEntry() { return 1; }
