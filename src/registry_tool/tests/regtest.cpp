/* A library that the tests register: only its resources matter; no code of it runs. */
extern "C" int ov_regtest_answer(void) {
    return 42;
}
