/* A small module for the loader tests: one exported function. */
extern "C" __attribute__((visibility("default"))) int ov_testmod_answer() {
    return 42;
}
