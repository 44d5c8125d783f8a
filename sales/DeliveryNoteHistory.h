#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Moving sales delivery notes to the state "Histórico" in a batch.
namespace talvo {
class TfwConnection;
struct TfwContext;
} // namespace talvo

namespace talvo::sales {

// The FROM text of the notes offered, joined to the totals of each note of
// `empresa` as the table "TOTALES".
QString DeliveryNoteHistoryFrom(int empresa);

// The question to ask before moving notes some of which are not invoiced
// (`estados` below 2); empty when there is nothing to ask.
QString DeliveryNoteHistoryQuestion(const QList<int> &estados);

// Sets each note of `context`'s company to "Histórico" (Estado 3) without
// touching its update stamps; `step` runs before each note with its number.
// Refuses a note that no longer exists.
void MoveToHistory(TfwConnection *connection, const TfwContext &context, const QStringList &numeros,
    const std::function<void(const QString &numero)> &step = {});

} // namespace talvo::sales
