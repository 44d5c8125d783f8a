// A converter library as a brand installs one: ShowFormImportar writes the
// base-tariff file named by TALVO_TEST_TARBASE_FILE in the way
// TALVO_TEST_TARBASE_MODE asks and answers 1 (0 for "cancel").
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" __attribute__((visibility("default"))) int ShowFormImportar(void)
{
    const char *path = std::getenv("TALVO_TEST_TARBASE_FILE");
    const char *mode = std::getenv("TALVO_TEST_TARBASE_MODE");
    if (!path || !mode)
        return 0;
    std::FILE *f = std::fopen(path, "wb");
    if (!f)
        return 0;
    std::fputs("Referencia\tDescripcion\tTarifa\tDto\r\n", f);
    if (std::strcmp(mode, "big") == 0) {
        for (int i = 1; i <= 60000; ++i)
            std::fprintf(f, "R%05d\tArticulo %d\t1,5\t10\r\n", i, i);
    } else {
        // Windows-1252: "Bujía" with 0xED.
        std::fputs("R1\tBuj\xed"
                   "a\t10,00\t25,5\t\tNota uno\r\n",
            f);
        std::fputs("R2\tFiltro\t20,00\t30\r\n", f);
        std::fputs("R3\tCadena\t5,00\t10\tR9\r\n", f);
        std::fputs("R1\tRepetida\t1,00\t0\r\n", f);
    }
    std::fclose(f);
    return std::strcmp(mode, "cancel") == 0 ? 0 : 1;
}
