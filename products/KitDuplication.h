#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "framework/data/fwRuleNotes.h"

// The copy of a kit's component lines into another kit, of this company or
// of another one the user's group may open, in one transaction: a missing
// component anywhere writes nothing.
namespace talvo {

class TfwConnection;
class TdcEmpresa;
class TdcProductos;
class TdcProductosConjuntos;

QString KitWithoutComponentsText();
QString KitDestinationCodeRequiredText();
QString KitSameDestinationText();
QString KitReplaceComponentsQuestion();
QString KitCreatedInCompanyText(const QString &code, int company);

struct TKitDuplication {
    QString group = {}; // the user's group, for the companies it may open
    int currentCompany = 0;
    int destinationCompany = 0; // 0: the current one
    QString source = {};
    QString destinationCode = {};
    TfwAsk ask = {}; // the window's: the replacement question
};

struct TKitDuplicationResult {
    int company = 0;
    QString code = {};
    // One per component missing in the destination; nothing was written.
    QStringList incidences = {};
    bool Copied() const { return incidences.isEmpty(); }
};

class TKitDuplicator : public QObject {
    Q_OBJECT
public:
    TKitDuplicator(QObject *owner, TfwConnection *connection);

    // Stops (RaiseStop) on a barred company and the refusals of the dialog;
    // a replacement answered No aborts silently (EAbort). Either way, as
    // with incidences, nothing is kept.
    TKitDuplicationResult Execute(const TKitDuplication &request);

private:
    bool elementInTarget(int company, int currentCompany, const QString &element, QStringList &incidences);

    TfwConnection *m_connection;
    TdcEmpresa *m_companies;
    TdcProductos *m_products;
    TdcProductosConjuntos *m_source;
    TdcProductosConjuntos *m_target;
};

} // namespace talvo
