#pragma once

#include <QObject>
#include <QString>

// The duplication of a product under a new code, into the same company or
// into another company of the database the user's group may open.
namespace talvo {

class TfwConnection;
class TdcContadores;
class TdcEmpresa;
class TdcProductos;
class TSincronizarProductos;

// "[Automatico]": the destination code that takes the next automatic code.
QString AutomaticCodeText();
// The code the dialog proposes: the source code for another company, else
// "[Automatico]". A destination of 0 is the current company when the dialog
// shows and another company when the user changes it.
QString ProposedDuplicateCode(int destination, int currentCompany, const QString &source, bool atShowing);

QString SameCodeSameCompanyText();
QString DestinationExistsQuestion(const QString &code);
QString DuplicatedInCompanyText(const QString &code, int company);
QString KitComponentsQuestion();

// Where the copy goes, or why it may not.
struct TDuplicateTarget {
    int company = 0;
    QString code;
    bool exists = false; // a product of that code is already in the company
    QString refusal; // not empty: nothing may be copied
};

class TProductDuplicator : public QObject {
    Q_OBJECT
public:
    TProductDuplicator(QObject *owner, TfwConnection *connection);

    // Resolves the destination of `source` (of `currentCompany`): the company
    // (0: the current one) must exist and be one `group` may open, the
    // source must exist, and the code is trimmed, the next automatic code
    // for "[Automatico]" or an empty code in the same company, the source's
    // in another company. Missing rows raise the not-found error.
    TDuplicateTarget Resolve(
        const QString &group, int currentCompany, int destination, const QString &source, const QString &typedCode);
    // Copies the source with its special tariffs, variants and units of
    // measure (a product already there is kept; its missing rows are added).
    void Copy(int currentCompany, const QString &source, const TDuplicateTarget &target);
    // The source has kit component rows.
    bool HasKitComponents(int company, const QString &source);

private:
    TfwConnection *m_connection;
    TdcEmpresa *m_companies;
    TdcProductos *m_products;
    TdcProductos *m_existing;
    TdcContadores *m_counters = nullptr;
    TSincronizarProductos *m_copier;
};

} // namespace talvo
