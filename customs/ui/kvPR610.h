#pragma once

#include "framework/forms/queries/fwDocumentFind.h"

// "Buscar Depositos Aduana": the deposits by number, the newest first. Linked
// in mode "LOOKUP" (the card's find) it hands back the chosen number;
// otherwise the chosen deposit opens in a new card.
namespace talvo::customs {

class TkvPR610 final : public TfwDocumentFind {
    Q_OBJECT
public:
    explicit TkvPR610(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    TfwDataComponent *CreateHeaders() override;
};

} // namespace talvo::customs
