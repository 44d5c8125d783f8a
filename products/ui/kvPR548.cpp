/*
 * Sets up two product table windows, laboratories and analysis types: each runs the base creation,
 * then passes CreateTable its caption and semicolon-separated field names, and last turns off
 * closing with the caller.
 */
#include "products/ui/kvPR548.h"

#include "products/LabSamples.h"

namespace talvo {

void TkvPR548::mfOnCreate()
{
    TkvProductTableWindow::mfOnCreate();
    CreateTable<TdcAnalisisLaboratorios>(QStringLiteral("Laboratorios"),
        QStringLiteral("Codigo;Nombre;Responsable;Email;Telefono;CodIdioma;CPostal;DireccionEnvio;Pais;Poblacion;"
                       "Estado;NIF;DireccionFiscal"));
    SetCloseWithCaller(false);
}

void TkvPR549::mfOnCreate()
{
    TkvProductTableWindow::mfOnCreate();
    CreateTable<TdcAnalisisTipos>(
        QStringLiteral("Tipos Análisis"), QStringLiteral("Codigo;Nombre;UnidadMedida;GrupoAnalitico;Metodo;"));
    SetCloseWithCaller(false);
}

} // namespace talvo
