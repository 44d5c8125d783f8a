#pragma once

#include <QStringList>

#include <functional>

#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"

// The column declarations every rental table shares.
namespace talvo {
class TfwDataComponent;
}

namespace talvo::rental {

struct TRentalFreeFields {
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    TfwBCDField *LibreNumerico2 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwIntegerField *LibreEntero2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
};

// Operador: the user of the last post (lookup TluUsuarios), kept by the
// program.
TfwField RentalOperatorField(TfwSmallintField **field, bool required = false);
// A date the program keeps (the audit trio's).
TfwField RentalSystemDate(TfwDateTimeField **field, const char *name, const char *label, bool required = false);
// Estatus: "Activo", "Baja".
QStringList RentalStatusTexts();
// A figure that may not go below 0 ("No puede ser Negativo" as it is
// entered); empty is allowed.
void RefuseNegativeEntry(dataset::Field *field);
// Adds a step to a data-set event, before or after the handler it had.
void RunBeforeHandler(dataset::DataSet *dataSet, dataset::DataSetEvent event, std::function<void()> step);
void RunAfterHandler(dataset::DataSet *dataSet, dataset::DataSetEvent event, std::function<void()> step);
// The seven free fields of a master; the ledger writes "Numerico" without
// the accent.
void AddRentalFreeFields(TfwDataComponent &dc, TRentalFreeFields &fields, bool accented = true);

} // namespace talvo::rental
