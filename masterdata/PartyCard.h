#pragma once

#include <QObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QString>
#include <functional>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwTransaction.h"
#include "framework/data/fwWriteScope.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwDBUtils.h"
#include "masterdata/MasterCardRules.h"
#include "platform/dataset/core/DataSet.h"

// The steps the customer and supplier cards take alike over their party
// component (TdcClientes, TdcProveedores): the card's state, the copy from a
// model party, the postal-code fill, an unknown typed code and the write of
// the row with its ledger account. Included
// only by the cards' sources; their headers forward-declare it.
namespace talvo {

template<class TParty> class TPartyCardSteps final {
    Q_DISABLE_COPY_MOVE(TPartyCardSteps)
public:
    // `modelName` names the model component; `excludedFields` (";" list)
    // are the columns a copy from the model leaves as they are.
    TPartyCardSteps(QObject *owner, TParty *party, int company, const QString &modelName, const QString &excludedFields)
        : m_owner(owner)
        , m_party(party)
        , m_company(company)
        , m_modelName(modelName)
        , m_excludedFields(excludedFields)
    {
    }
    ~TPartyCardSteps()
    {
        if (m_writesWithRow && m_partyGuard)
            SetWriteScope(*m_party, {});
    }

    // `withRow` runs in the transaction that writes the party's new or
    // changed row, after the row: both are kept or neither. A failure of
    // either leaves the card editing what the user typed.
    void WriteWithRow(std::function<void()> withRow)
    {
        m_partyGuard = m_party;
        m_writesWithRow = true;
        SetWriteScope(*m_party,
            [connection = m_party->Connection(), withRow = std::move(withRow)](
                TfwWriteKind kind, QList<QVariant> &, const std::function<void()> &write) {
                if (kind == TfwWriteKind::Delete) {
                    write();
                    return;
                }
                TfwTransaction transaction(*connection);
                write();
                withRow();
                transaction.Commit();
            });
    }

    TCardState State() const { return CardStateOf(*m_party->DataSet()); }

    TPostalFields PostalFields() const
    {
        return {m_party->CPostal, m_party->Poblacion, m_party->Estado, m_party->Pais};
    }

    // Copies the model into the new party; false when the card is not
    // inserting, the code is 0 or the model does not exist.
    bool CopyFromModel(int modelCode)
    {
        if (State() != TCardState::Inserting || modelCode == 0)
            return false;
        TfwHourglass hourglass;
        if (!m_model)
            m_model = m_party->template CreateCompanion<TParty>(m_owner, m_modelName);
        if (!m_model->SelectByPKInCompany(m_company, modelCode))
            return false;
        CopyRecordFields(m_model->DataSet(), m_party->DataSet(), m_excludedFields, true);
        return true;
    }

    // The postal code was set: true when two or more towns have it (the
    // caller opens the search). Quiet while a chosen code is written.
    bool PostalCodeValidate()
    {
        if (m_writingPostalCode)
            return false;
        return FillFromPostalCode(*m_party->Connection(), PostalFields());
    }

    // A postal code chosen in the search: the four values, the country only
    // when the party has none; the postal-code check stays quiet.
    void ApplyPostalCode(const QString &code, const QString &town, const QString &province, const QString &country)
    {
        const QScopedValueRollback<bool> writing(m_writingPostalCode, true);
        if (State() == TCardState::Browsing)
            m_party->Edit();
        WritePostalCode(PostalFields(), code, town, province, country);
    }

    // A code that no party has typed while editing: the change is
    // cancelled and "Codigo Inexistente" shown through `ask`. `moving` is
    // the card's guard against its own code handler while the row moves.
    template<class TAfter> void UnknownCode(int code, bool &moving, const TAfter &after, const TfwAsk &ask)
    {
        const QScopedValueRollback<bool> guard(moving, true);
        m_party->Cancel();
        Tell(ask, UnknownCodeText(code));
        if (after)
            after();
    }

private:
    QObject *m_owner = nullptr;
    TParty *m_party = nullptr;
    int m_company = 0;
    QString m_modelName;
    QString m_excludedFields;
    TParty *m_model = nullptr;
    bool m_writingPostalCode = false;
    QPointer<QObject> m_partyGuard; // null once the party component is gone
    bool m_writesWithRow = false;
};

} // namespace talvo
