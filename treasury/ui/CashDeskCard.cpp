/*
 * Holds what the cash desk cards have in common: the layout with a lines grid, the menu, the
 * guards on registered rows, the desk checks, and the opening, finding, numbering and deleting of
 * rows. A card calls beginCashCard first, for the connection, and then setCashRow, which stores
 * the row and its fields in m_row; nearly everything after that works through m_row. A row can be
 * changed or deleted only while its estado is kCajaEdicion, except during registration.
 */
#include "treasury/ui/CashDeskCard.h"

#include <QAction>
#include <QMenu>

#include "accounting/dmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/print/RawPrinter.h"
#include "treasury/CashDeskCards.h"
#include "treasury/dmCajas.h"
#include "treasury/dmCajasMovimientos.h"

namespace talvo {

QString CashCardLayoutWithGrid(const QString &standardLayout, const QString &module, int height)
{
    // The standard layout closes its design area and its form last; the
    // grid's panel goes into the design area, along its bottom.
    const QString tail = QStringLiteral("  end\r\nend\r\n");
    QString text = standardLayout;
    // A layout that ends in any other way is returned untouched, without the grid, since there is
    // no known place to insert the panel.
    if (!text.endsWith(tail))
        return text;
    text.chop(tail.size());
    // The cash cards' longest labels ("Cuenta Contrapartida") need more
    // room than the standard first column leaves them.
    text.replace(QStringLiteral("            Left = 120\r\n"), QStringLiteral("            Left = 160\r\n"));
    text.replace(QStringLiteral("            Left = 130\r\n"), QStringLiteral("            Left = 170\r\n"));
    // Placed between the chopped text and the tail, the panel becomes the last child of the design
    // area. The indentation has to fit that level.
    text += QStringLiteral("    object DockLineas: TfwDockPanel\r\n"
                           "      Align = alBottom\r\n"
                           "      Height = %1\r\n"
                           "      Module = '%2'\r\n"
                           "    end\r\n")
                .arg(height)
                .arg(module);
    text += tail;
    // The two-space indent picks the form's own height; the properties of nested objects are
    // indented further and do not match.
    const QString heightKey = QStringLiteral("\r\n  Height = ");
    const qsizetype at = text.indexOf(heightKey);
    if (at >= 0) {
        const qsizetype from = at + heightKey.size();
        const qsizetype to = text.indexOf(QStringLiteral("\r\n"), from);
        const int old = text.mid(from, to - from).toInt();
        // The form grows by the height of the panel, so the fields keep their room: 400 with a
        // grid of 200 becomes 600. The tail put back above guarantees a line end after the number.
        text.replace(from, to - from, QString::number(old + height));
    }
    return text;
}

void AskCashDeskBlock(const TCashDeskBlock &block)
{
    if (!block.Blocks() || !ConfirmYesWarning(block.question, QString(), 2))
        return;
    switch (block.kind) {
    case TCashDeskBlock::Kind::OpenCount:
        OpenModuleWindow(QStringLiteral("TkvCX030"), block.numero);
        break;
    case TCashDeskBlock::Kind::NoFirstCount:
        // The method is found by name at run time, so the compiler does not notice a renamed
        // NewCount. The direct connection runs it before invokeMethod returns.
        if (TfwModuleForm *card = OpenModule(QStringLiteral("TkvCX030")))
            QMetaObject::invokeMethod(card, "NewCount", Qt::DirectConnection);
        break;
    case TCashDeskBlock::Kind::OpenMovement: {
        const QString card = CashMovementCardClass(block.tipoMovimiento);
        // A movement type without a card gives an empty class name, and then nothing opens.
        if (!card.isEmpty())
            OpenModuleWindow(card, block.numero);
        break;
    }
    case TCashDeskBlock::Kind::None:
        break;
    }
}

QVariant CashCardKey(const QVariant &key)
{
    return FirstKeyValue(key);
}

bool CashCardEditing(const dataset::DataSet *ds)
{
    return ds && ds->IsEditing();
}

// ---- TCashDeskCard

TCashDeskCard::~TCashDeskCard() = default;

void TCashDeskCard::beginCashCard(const QString &caption)
{
    SetModuleCaption(caption);
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    // Comes before setCashRow, whose components and queries are all built on this connection.
    m_connection = new TfwConnection(this);
    m_connection->Open();
}

void TCashDeskCard::setCashRow(const TCashCardRow &row)
{
    m_row = row;
    m_cajas = TfwDataComponent::Create<TdcCajas>(this, QStringLiteral("Cajas"), m_connection, SessionContext());
    m_cuentas
        = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("LDGCuentas"), m_connection, SessionContext());
    m_contadores
        = TfwDataComponent::Create<TdcContadores>(this, QStringLiteral("Contadores"), m_connection, SessionContext());
    m_abiertos = new TkvHayArqueosSinRegistrar(this, m_connection);
    m_permiso = new TkvUsuarioConPermisoParaCaja(this, m_connection);
    SetMainDataSet(m_row.row->DataSet());
    SetDockMaster(m_row.row);
    SetCaptionFields(QStringLiteral("Numero;Caja"));
}

// Returns the menu still open, so that a card can add its own items before endCashMenu closes it
// with the drawer item.
QMenu *TCashDeskCard::beginCashMenu(const QString &caption, const QString &name, const QString &newCaption,
    const std::function<void()> &newStep, const QString &registerCaption)
{
    QMenu *menu = AddMenu(caption, name);
    // The step is captured by value because the action outlives this call.
    AddAction(newCaption, menu, 0, -1, QStringLiteral("NuevoItem"), QStringLiteral("F6"),
        [this, newStep](QAction *) { guarded(newStep); });
    AddMenuSeparator(menu);
    m_actRegister = AddAction(registerCaption, menu, 0, -1, QStringLiteral("RegistrarItem"), QStringLiteral("F4"),
        [this](QAction *) { guarded([this] { Register(); }); });
    AddMenuSeparator(menu);
    return menu;
}

void TCashDeskCard::endCashMenu(QMenu *menu)
{
    AddAction(QStringLiteral("Abrir Cajón"), menu, 0, -1, QStringLiteral("CajonItem"), QStringLiteral("Alt+F12"),
        [this](QAction *) { guarded([this] { OpenDrawer(); }); });
    // The top-level item that registers too.
    AddAction(QStringLiteral("Registrar"), ModuleMenu(), 0, -1, QStringLiteral("RegistrarTopItem"), QString(),
        [this](QAction *) { guarded([this] { Register(); }); });
    if (actFind)
        actFind->setEnabled(true);
    if (actSaveAndClose)
        actSaveAndClose->setShortcut(QKeySequence());
}

void TCashDeskCard::hookCashFields(const QString &registeredText, bool beep)
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_row.row->DataSet();
    // Any estado other than kCajaEdicion counts as registered. The m_registering flag lets
    // registration itself change the row. Abort is what stops the edit or delete; the message
    // alone would not.
    const auto refuseRegistered = [this, registeredText, beep](dataset::DataSet &) {
        if (!m_registering && m_row.estado->AsInteger() != kCajaEdicion) {
            ShowMessageBar(registeredText);
            if (beep)
                WarningBeep();
            Abort();
        }
    };
    ds->setEvent(E::BeforeEdit, refuseRegistered);
    ds->setEvent(E::BeforeDelete, refuseRegistered);

    if (TfwFieldAnnex *annex = FieldAnnexOf(m_row.numero)) {
        // With the default module cleared, the button runs the card's own search.
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { guarded([this] { Find(); }); };
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_row.asientoNumero))
        annex->OnButtonClick = [this](TfwFieldAnnex &) {
            guarded([this] {
                // An entry number of 0 means there is no entry to open, so the button does
                // nothing.
                if (m_row.asientoNumero->AsInteger() != 0)
                    OpenModuleWindow(QStringLiteral("TkvLDG521"),
                        QVariantList {m_row.asientoEjercicio->AsInteger(), m_row.asientoNumero->AsInteger()});
            });
        };
}

// Leaves normally only when the desk may be used, or when it is blank. An unknown desk raises, a
// blocked one aborts after its question, and a user without permission is refused last.
void TCashDeskCard::validateDesk(const QString &caja, const std::function<TCashDeskBlock(int empresa)> &check)
{
    if (caja.trimmed().isEmpty())
        return;
    m_cajas->SelectByPKOrRaise(caja);
    const int empresa = m_row.row->GetCompanyField()->AsInteger();
    const TCashDeskBlock block = check(empresa);
    if (block.Blocks()) {
        AskCashDeskBlock(block);
        // Aborts whatever the answer was: opening the pending count or movement does not yet
        // remove the block, so the desk is not accepted this time.
        Abort();
    }
    m_permiso->Check(empresa, caja, CurrentUserId);
}

void TCashDeskCard::openDeskDrawer(const QString &caja)
{
    const QString printer = CashDrawerPrinter(*m_cajas, caja);
    if (!printer.isEmpty())
        OpenCashDrawer(printer);
}

void TCashDeskCard::OpenDrawer()
{
    openDeskDrawer(m_row.row->Active() ? m_row.caja->AsString() : QString());
}

void TCashDeskCard::proposeDesk()
{
    // Created at the first proposal and kept for later ones.
    if (!m_propuesta)
        m_propuesta = new TkvCajaParaUsuario(this, m_connection);
    QString caja;
    m_propuesta->Execute(m_row.row->GetCompanyField()->AsInteger(), CurrentUserId, caja);
    if (caja.isEmpty())
        return;
    // EAbort must be caught before the general handler, or a question already answered would be
    // followed by an error message. Neither case reaches the caller, so the card carries on
    // without a desk.
    try {
        m_row.caja->setAsString(caja);
    } catch (const EAbort &) {
        // The desk's question was asked: it stays unchosen.
    } catch (...) {
        // A desk the user may not operate stays unchosen, saying why.
        HandleApplicationException(std::current_exception());
    }
}

void TCashDeskCard::selectOpeningRow()
{
    // A row asked for through the link is shown whatever its estado; only the remembered one is
    // tested below.
    if (HasLinkKey()) {
        m_row.row->SelectByPK(CashCardKey(Link()->KeyValue));
    } else {
        m_row.row->SelectByPK(CashCardKey(LastKey));
        // A remembered row already registered is not shown again.
        if (!m_row.row->IsEmpty() && m_row.estado->AsInteger() != kCajaEdicion)
            m_row.row->SelectByPK(QString());
    }
}

bool TCashDeskCard::findRow(const QString &finder, const QVariant &kind)
{
    // Pending changes are saved first, because choosing another row moves the card off the current
    // one. They stay saved even if the search is cancelled.
    SaveChanges();
    TfwModuleForm *find = CreateModule(finder);
    QVariant chosen;
    int result = 0;
    ShowModuleModalOwned(
        find,
        [&] {
            find->Link()->SetMode(QStringLiteral("LOOKUP"));
            if (kind.isValid())
                find->Link()->KeyValue = kind;
        },
        [&](int modalResult) {
            // Result and key are copied out inside the callback, and the finder is not touched
            // after the modal call.
            result = modalResult;
            chosen = find->Link()->ResultValue;
        });
    if (result != mrOk)
        return false;
    m_row.row->SelectByPK(CashCardKey(chosen));
    return true;
}

void TCashDeskCard::numberNewRow(const dataset::DataSet &set, int counter, const QDate &fecha)
{
    // Takes a counter number only for a new row without one. A row whose saving is tried again
    // keeps its number instead of using up a second.
    if (set.State() != dataset::DataSetState::Insert || !m_row.numero->AsString().trimmed().isEmpty())
        return;
    TfwHourglass hourglass;
    m_row.numero->setAsString(NextCashNumber(*m_contadores, counter, fecha));
}

// The result tells whether closing may go on. Declining, or having nothing to delete, gives true
// and keeps the row; only a failed deletion gives false, after its error has been shown.
bool TCashDeskCard::offerDeleteOnClose(const QString &question, bool yesFirst, const std::function<void()> &deleteRow)
{
    TfwDataComponent *row = m_row.row;
    // The question stands last in the chain, so it is asked only for a numbered row that is still
    // unregistered and has no edit in progress.
    if (!row || !row->Active() || row->IsEmpty() || row->State() != dataset::DataSetState::Browse
        || m_row.numero->AsString().trimmed().isEmpty() || m_row.estado->AsInteger() != kCajaEdicion
        || !ConfirmYesWarning(question, QString(), yesFirst ? 1 : 2))
        return true;
    try {
        deleteRow();
    } catch (...) {
        HandleApplicationException(std::current_exception());
        return false;
    }
    return true;
}

bool TCashDeskCard::confirmCashDelete(dataset::DataSet *ds, QString &text, const QString &registeredText, bool beep)
{
    // Other datasets of the card are left alone, their text included.
    if (ds != m_row.row->DataSet())
        return false;
    text.clear();
    if (m_row.row->IsEmpty())
        return false;
    // Tested before the question, so the user is not asked about a row that the BeforeDelete
    // handler would refuse anyway.
    if (m_row.estado->AsInteger() != kCajaEdicion) {
        ShowMessageBar(registeredText);
        if (beep)
            WarningBeep();
        return false;
    }
    // The row goes with its lines, and gives its number back, in one unit of
    // work.
    return ConfirmYesWarning(QStringLiteral("¿Borrar?"), QString(), 2);
}

void TCashDeskCard::NavigateRecord(int direction)
{
    if (!m_row.row->Navigate(direction))
        WarningBeep();
}

} // namespace talvo
