#pragma once

#include "documents/ui/DocumentCardWindow.h"
#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "goodsstorage/kvMFSEntradasSalidas.h"
#include "goodsstorage/ui/MFSSamplesGrid.h"

class QMenu;

// The entry and exit windows of stored goods: the two cards over the
// document controller, their search windows and the sample analyses an
// entry's layout can embed. The controller holds every rule; the cards lay
// out, ask and open the windows the rules name.
namespace talvo {
class TdcAnalisisMuestrasCab;
class TfwConnection;
} // namespace talvo

namespace talvo::goodsstorage {

class TkvMFSDocumentCard : public documents::TDocumentCardWindow, public IMFSDocumentHost {
    Q_OBJECT
public:
    TpcEdicionMFSEntradasSalidas *Controller() const { return m_controller; }
    // A menu command by "Menu/Caption" ("Imprimir/Entrada...").
    QAction *MenuCommand(const QString &path) const { return m_menuCommands.value(path); }

    void Find() override;
    // "Nuevo Control del Muestra..." (entries).
    void NewSampleControl();
    // "Entrada..." / "Salida..." and "Etiquetas...".
    void Print();
    void PrintLabels();

    // IMFSDocumentHost
    bool IsActiveField(const dataset::Field *field) const override;
    void FocusField(dataset::Field *field) override;
    void RunExitWizard() override;
    bool PickLot(const TMFSPickerFilter &filter, TMFSPickedLot &picked) override;
    bool PickCustomerStock(const TMFSPickerFilter &filter, TMFSPickedLot &picked) override;
    void OpenWindow(const QString &className, const QVariant &key, bool modal) override;
    void EditText(dataset::Field *field) override;

protected:
    TkvMFSDocumentCard(int kind, QWidget *owner, bool embedded, QObject *master);
    void mfOnCreate() override;
    void UpdateCommands() override;

private:
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run);
    void buildMenus();
    void printWith(const QString &className);
    bool pick(const QString &className, const TMFSPickerFilter &filter, TMFSPickedLot &picked);

    int m_docKind;
    TfwConnection *m_connection = nullptr;
    TpcEdicionMFSEntradasSalidas *m_controller = nullptr;
    QMap<QString, QAction *> m_menuCommands;
};

// "Entradas Almacen MFS".
class TkvMF030 final : public TkvMFSDocumentCard {
    Q_OBJECT
public:
    explicit TkvMF030(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// "Salidas Almacen MFS".
class TkvMF040 final : public TkvMFSDocumentCard {
    Q_OBJECT
public:
    explicit TkvMF040(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// The search of one kind of document: shown to pick one ("LOOKUP" or
// modal) it returns the key [Tipo, Numero], else it opens the card on it.
class TkvMFSDocumentQuery : public TfwModuleQuery {
    Q_OBJECT
public:
    void BuildQuery() override;
    void RowChosen() override;

protected:
    TkvMFSDocumentQuery(int kind, QWidget *owner, bool embedded, QObject *master);
    void mfOnCreate() override;

private:
    int m_docKind;
    TfwDataComponent *m_header = nullptr;
};

// "Buscar Entradas MFS".
class TkvMF031 final : public TkvMFSDocumentQuery {
    Q_OBJECT
public:
    explicit TkvMF031(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// "Buscar Salidas MFS".
class TkvMF041 final : public TkvMFSDocumentQuery {
    Q_OBJECT
public:
    explicit TkvMF041(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// "Análisis": the sample analyses of the entry shown by the card that
// embeds it (its master, the entry header, shared).
class TkvMF030AM final : public TMFSSamplesGrid {
    Q_OBJECT
public:
    explicit TkvMF030AM(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    TfwDataComponent *HeaderOf(QObject *master) const override;
    void NavigateRecord(int direction) override;
};

} // namespace talvo::goodsstorage
