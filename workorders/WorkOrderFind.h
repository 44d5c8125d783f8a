#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "framework/forms/core/fwFindRules.h"

// What the find screens of the workshop documents search, without a
// screen: the header table, the simple search's condition, the standard
// view, the filter on the document class, and what a chosen row gives.
namespace talvo {
class TfwQueryMaker;
} // namespace talvo

namespace talvo::workorders {

// The header table the screens and the listing read.
QString WorkOrderHeaderTable();

// The columns the simple search looks in: number, description, the
// identifiers and the customer's name.
QList<TfwSearchColumn> WorkOrderSearchColumns();

// The simple search's condition for the text as typed: trimmed, blanks and
// "*" made "%", wrapped in "%", a typed "%", "_" or "[" matching itself,
// the text reaching the statement only as a literal; empty for a blank text.
QString WorkOrderSearchCondition(const QString &typed);

// The standard view: columns and filter fields Numero, Fecha, Expediente,
// Descripcion, VenNombre and Estado; sorted by Estado, then Fecha.
void DefineWorkOrderFindView(TfwQueryMaker &design);

// The filter that keeps one class of documents, in every search.
void AddWorkOrderClassFilter(TfwQueryMaker &run, int clase);

// The caption of the find screen of a class ("Buscar OT", ...).
QString WorkOrderFindCaption(int clase);

// The card of a class: 0 the appointment's, 1 the quote's, else the work
// order's.
QString WorkOrderCardClass(int clase);
// The printout of each class: 0 TkvOT005I, 1 TkvOT015I, 2 TkvOT002I.
QString WorkOrderPrintClass(int clase);
// The find screen of each class: 0 TkvOT006, 1 TkvOT016, 2 TkvOT001.
QString WorkOrderFindClass(int clase);

// What a screen picking for another window hands back: the row's key
// (Clase, Numero), or its number alone for the punch history.
QVariant WorkOrderPickResult(const QString &callerClass, const QVariant &key, const QVariant &numero);

// The files' simple search: ID beginning with the whole text, or any of
// Descripcion, Matricula, Marca and Modelo holding the words in turn; typed
// text reaches the statement only as a literal, "*" and blanks being the
// only wildcards; empty for a blank text.
QString WorkshopFileSearchCondition(const QString &typed);

} // namespace talvo::workorders
