// A libTributor.so stand-in: every entry point answers "not accepted" with an
// empty error; the variants differ in the version check or miss one entry.

#include "taxlib/Tributor.h"

extern "C" {

// Gives the tests a library to load in place of the real one, with C linkage so that each function
// is exported under its plain name. Init takes a length-prefixed string: the only version accepted
// is "1.5", held as the bytes 3, '1', '.', '5', and a null pointer yields 0 before any byte is
// read. The other functions ignore their inputs and write only to their output buffers.
uint8_t Init(TributorShortString version)
{
#ifdef STUB_OLD_VERSION
    (void)version;
    return 0;
#else
    return version && version[0] == 3 && version[1] == '1' && version[2] == '.' && version[3] == '5';
#endif
}

// Stamps out one sending function per name, all sharing one signature. The error buffer is written
// without a null check, so callers must pass at least one writable byte.
#define TRIBUTOR_STUB_SEND(name)                                                                                       \
    uint8_t name(uint8_t, TributorShortString, TributorShortString, TributorShortString, TributorShortString,          \
        TributorShortString, uint8_t, TributorTextBuffer error)                                                        \
    {                                                                                                                  \
        error[0] = 0;                                                                                                  \
        return 2;                                                                                                      \
    }

// The expansions end in a function body, hence no semicolon. Defining STUB_WITHOUT_COBROS_METALICO
// drops only the sending function LRCobrosMetalico; its Consulta counterpart stays exported.
TRIBUTOR_STUB_SEND(LRFacturasEmitidas)
TRIBUTOR_STUB_SEND(LRFacturasRecibidas)
#ifndef STUB_WITHOUT_COBROS_METALICO
TRIBUTOR_STUB_SEND(LRCobrosMetalico)
#endif
TRIBUTOR_STUB_SEND(LRCobrosEmitidas)
TRIBUTOR_STUB_SEND(LRPagosRecibidas)

int32_t LRFacturasEmitidasConsulta(TributorShortString, TributorShortString, TributorShortString, TributorShortString,
    TributorShortString, int32_t, int32_t, uint8_t, TributorTextBuffer error)
{
    error[0] = 0;
    return 0;
}

int32_t LRFacturasRecibidasConsulta(TributorShortString, TributorShortString, TributorShortString, TributorShortString,
    TributorShortString, int32_t, int32_t, uint8_t, TributorTextBuffer error)
{
    error[0] = 0;
    return 0;
}

// Takes one int32_t where the two invoice queries take two, so the query signatures are not
// interchangeable.
int32_t LRCobrosMetalicoConsulta(TributorShortString, TributorShortString, TributorShortString, TributorShortString,
    TributorShortString, int32_t, uint8_t, TributorTextBuffer error)
{
    error[0] = 0;
    return 0;
}

int32_t LRCobrosEmitidasConsulta(TributorShortString, TributorShortString, TributorShortString, TributorShortString,
    TributorShortString, TributorShortString, double, uint8_t, TributorTextBuffer error)
{
    error[0] = 0;
    return 0;
}

int32_t LRPagosRecibidasConsulta(TributorShortString, TributorShortString, TributorShortString, TributorShortString,
    TributorShortString, TributorShortString, double, TributorShortString, TributorShortString, TributorShortString,
    TributorShortString, TributorShortString, uint8_t, TributorTextBuffer error)
{
    error[0] = 0;
    return 0;
}

uint8_t ValidarNIF(TributorShortString, TributorShortString, TributorShortString, TributorShortString,
    TributorShortString, TributorTextBuffer name, TributorTextBuffer error)
{
    // Two outputs here: the name buffer is emptied as well, so a caller reusing it does not read
    // an earlier name.
    name[0] = 0;
    error[0] = 0;
    return 0;
}

uint8_t ValidarNIF_IVA(TributorShortString, TributorShortString, TributorShortString, TributorShortString,
    TributorShortString, TributorTextBuffer name, TributorTextBuffer error)
{
    name[0] = 0;
    error[0] = 0;
    return 0;
}

} // extern "C"
