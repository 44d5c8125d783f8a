#pragma once

#include <QString>

// What the cash movement and count cards share on screen: their standard
// layout with the embedded grid, and the question of a blocked desk.
namespace talvo {

struct TCashDeskBlock;

// The standard layout of a cash card with the embedded window `module`
// along its bottom, `height` pixels high.
QString CashCardLayoutWithGrid(const QString &standardLayout, const QString &module, int height);
// Asks a desk's block question; Yes opens what blocks it (the count card on
// the open count or on a new count, the open movement's card).
void AskCashDeskBlock(const TCashDeskBlock &block);

} // namespace talvo
