#pragma once

#include <QList>

#include "framework/forms/ui/fwModulWizard.h"
#include "interchange/PosClosingsReception.h"
#include "reports/ui/fwModulOptions.h"

namespace talvo {
class TfwConnection;
class TfwMemoryDataSet;
} // namespace talvo

namespace talvo::interchange {

// "Recibir Cierre de TPV's": the point-of-sale manager's export folder, the
// series of the sales notes and the closing accounts; the shops and the
// kinds of files found for each; the reception, whose documents then show
// in "Documentos Generados".
class TkvTP021 final : public TfwModuleWizard {
    Q_OBJECT
public:
    explicit TkvTP021(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvTP021() override;

    void BuildResult() override;
    void ProcessSelected() override;

    // The accounts stored for every user, their defaults where none is.
    TTPVParametros ReadParametros();
    void WriteParametros(const TTPVParametros &parametros);
    // "Parametros": the accounts edited in "Recibir TPV: Parametros" and
    // stored when it closes with "Aceptar".
    void EditParametros();

    // "Tiendas", the overview of the last "Siguiente >".
    TfwMemoryDataSet *Tiendas() const { return m_tiendas; }
    // "Resultado" of the last reception.
    TfwMemoryDataSet *Resultado() const { return m_resultado; }

protected:
    void mfOnCreate() override;

private:
    void pickFolder();

    TfwConnection *m_connection = nullptr;
    TfwMemoryDataSet *m_tiendas = nullptr;
    TfwMemoryDataSet *m_resultado = nullptr;
    QList<TTienda> m_shops;
};

// "Recibir TPV: Parametros": the four accounts of the closing entries.
class TkvTP021B final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvTP021B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Before it is shown; and what "Aceptar" took.
    void SetParametros(const TTPVParametros &parametros);
    TTPVParametros Parametros() const { return m_parametros; }

    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    TTPVParametros m_parametros;
};

} // namespace talvo::interchange
