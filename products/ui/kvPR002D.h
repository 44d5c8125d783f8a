#pragma once

#include <QString>
#include <memory>

#include "reports/ui/fwModulOptions.h"

// The product card's two option dialogs: the duplication of the product and
// the choice of a model to copy into a new one.
namespace talvo {

class TfwIncidenceCollection;
class TProductDuplicator;

// "Duplicar Producto": the card's product (the link's key) copied under a
// new code into this or another company the user may open.
class TkvPR002D : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR002D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR002D() override;

    QString SourceCode() const;
    // The code the last duplication used.
    QString DestinationCode() const { return m_destinationCode; }
    TfwIncidenceCollection &Incidences() { return *m_incidences; }
    void SetDestination(int company, const QString &code);
    void Execute() override;

    void LoadUserData() override;
    void BeforeShowModule() override;

protected:
    void mfOnCreate() override;

private:
    void proposeCode(bool atShowing);
    void finish();

    TProductDuplicator *m_duplicator = nullptr;
    std::unique_ptr<TfwIncidenceCollection> m_incidences;
    QString m_destinationCode;
};

// "Copiar Producto Modelo": the model product for the one being inserted.
class TkvPR002M : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR002M(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QString GetModel() const;
    void SetModel(const QString &code);
    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
