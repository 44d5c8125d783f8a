#pragma once

#include <QString>
#include <cstdint>

namespace talvo {

// The program's binding of the tax-agency library (libTributor.so): loaded on
// the first call and kept, its interface version checked, every entry point
// resolved by name. A non-empty error text of the library is raised as a
// MessageError with the text unchanged. Texts passed in are cut to 255 bytes.

// The library file; a bare name is looked for in the program's folder, then
// in the system's library search order. Changing it unloads the library.
void SetTributorLibraryFileName(const QString &fileName);
QString TributorLibraryFileName();

void LoadTributorLibrary();
void FreeTributorLibrary();
bool TributorLibraryLoaded();

bool CallValidarNIF(const QString &nif, const QString &nombre, const QString &titularNIF,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, QString &nombreSII);
bool CallValidarNIF_IVA(const QString &nif, const QString &nombre, const QString &titularNIF,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, QString &nombreOficial);

uint8_t CallLRFacturasEmitidas(uint8_t tipo, const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    bool modoPruebas);
uint8_t CallLRFacturasRecibidas(uint8_t tipo, const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    bool modoPruebas);
int CallLRFacturasEmitidasConsulta(const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    int ejercicio, int periodo, bool modoPruebas);
int CallLRFacturasRecibidasConsulta(const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    int ejercicio, int periodo, bool modoPruebas);
uint8_t CallLRCobrosMetalico(uint8_t tipo, const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    bool modoPruebas);
int CallLRCobrosMetalicoConsulta(const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    int ejercicio, bool modoPruebas);
uint8_t CallLRCobrosEmitidas(uint8_t tipo, const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    bool modoPruebas);
uint8_t CallLRPagosRecibidas(uint8_t tipo, const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    bool modoPruebas);

} // namespace talvo
