/*
 * Turns a work order into sales delivery notes and back again. Close locks and reads the order,
 * runs the checks, writes the notes line by line through the sales note creator and commits before
 * any note is opened; Reopen takes the same path to delete them. The data components share one
 * connection, so a single transaction covers the order, the notes, the links and the file. Two
 * line sets hold the same order lines, one for the outer loop over operations and one for the
 * searches for products inside it. Each product written to a note is remembered in m_placed, and
 * the close fails if one is left over.
 */
#include "workorders/kvOTCerrar.h"

#include <algorithm>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwTransaction.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranVenta.h"
#include "workorders/ProductLines.h"
#include "workorders/WorkshopLocks.h"
#include "workorders/dmOT.h"
#include "workorders/qmOT.h"

namespace talvo::workorders {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Runs the writes and commits; the failure's text (the transaction then
// rolls back with its scope), empty once committed.
QString writeAndCommit(TfwTransaction &transaction, const std::function<void()> &write)
{
    // The commit is inside the try, so a commit that fails is reported in the same way as a write
    // that fails.
    try {
        write();
        transaction.Commit();
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        // Callers take an empty text as success, so an exception without a message still has to
        // give some text.
        return text.isEmpty() ? QStringLiteral("Error") : text;
    }
    return QString();
}

bool blank(const TfwStringField *f)
{
    // A field holding only spaces counts as blank.
    return f->AsString().trimmed().isEmpty();
}

// The lines of the document in key order: type, then number.
void selectOrderLines(TdcOTOrdenLin &lines, int clase, const QString &numero)
{
    // The lists run in parallel: each field is paired with the value and the operator at the same
    // position.
    lines.SelectWhere(QVariantList {QStringLiteral("Clase"), QStringLiteral("Numero")}, 0,
        QStringLiteral("TipoLinea,Linea"), QVariantList {clase, numero},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

QString classText(int clase)
{
    // A class without a text of its own is shown as its number.
    return OTClaseTexts().value(clase, QString::number(clase));
}

} // namespace

const QString TkvOTCerrar::ConformeText = QStringLiteral("No Conforme (Ver Campo \"Conforme\" en cabecera)");
const QString TkvOTCerrar::OpenPunchesText = QStringLiteral(
    "Tiene Marcajes Pendientes de Finalizar. Para poder continuar debera cerrar todos los Marcajes Pendientes");
const QString TkvOTCerrar::NotOpenText = QStringLiteral("La OT no esta Abierta: otra sesión la ha cerrado.");
const QString TkvOTCerrar::NotClosedText = QStringLiteral("La OT no esta Cerrada: otra sesión la ha retrocedido.");
const QString TkvOTCerrar::InvoicedNoteText = QStringLiteral("El Albarán esta facturado");

void SelectWorkOrderNotes(TdcOTOrdenAlbaranes &links, const TdcOTOrdenCab &header)
{
    links.LookupNotes = true;
    // Without a current header row the select runs with class -1 and an empty number, so the
    // fields of a header that stands on nothing are not read.
    const bool any = header.Active() && !header.IsEmpty();
    links.SelectWhere(QVariantList {QStringLiteral("Clase"), QStringLiteral("Numero")}, 0, QStringLiteral("Albaran"),
        QVariantList {any ? header.Clase->AsInteger() : -1, any ? header.Numero->AsString() : QString()},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

void MakeWorkOrderNotesReadOnly(TdcOTOrdenAlbaranes &links)
{
    dataset::DataSet *ds = links.DataSet();
    // The handlers sit on the data set itself, so they stop code as well as the user. A component
    // passed here can't be used to write links; Close and Reopen write through their own m_links.
    for (const dataset::DataSetEvent e :
        {dataset::DataSetEvent::BeforeInsert, dataset::DataSetEvent::BeforeEdit, dataset::DataSetEvent::BeforeDelete})
        ds->setEvent(e, [](dataset::DataSet &) { Abort(); });
}

QString CloseRefusalPrefix(const QString &numero)
{
    return QStringLiteral("No es posible Cerrar la OT Nº: ") + numero + kCrLf + kCrLf;
}

QString OperationPeriodText(const QDateTime &start, const QDateTime &end)
{
    // A zero date is the empty date of the day count.
    if (!start.isValid() || start == QDateTime(QDate(1899, 12, 30), QTime(0, 0)))
        return QString();
    const QString day = start.toString(QStringLiteral("dd-MM-yyyy"));
    // An end within the same millisecond as the start adds nothing, so only the day is shown.
    if (!end.isValid() || qAbs(start.msecsTo(end)) < 1)
        return day;
    // From 08:00 to 10:30 on one day the text is the day followed by "(08:00..10:30)". When the
    // end falls on another day, both moments are written in full with " .. " between them.
    if (start.date() == end.date())
        return day + QStringLiteral(" (") + start.toString(QStringLiteral("hh:mm")) + QStringLiteral("..")
            + end.toString(QStringLiteral("hh:mm")) + u')';
    return start.toString(QStringLiteral("dd-MM-yyyy hh:mm")) + QStringLiteral(" .. ")
        + end.toString(QStringLiteral("dd-MM-yyyy hh:mm"));
}

Currency AverageLoadedCost(const QList<TLoadedCost> &loadings)
{
    // The average is weighted by quantity: 2 units at 10 and 3 units at 20 give 80 / 5 = 16, and 1
    // at 10 with 2 at 11 gives 32 / 3, rounded to 10.6667. Negative quantities take part in both
    // sums.
    Currency value;
    Currency quantity;
    for (const TLoadedCost &l : loadings) {
        value += Currency::fromDouble(l.cantidad.toDouble() * l.coste.toDouble());
        quantity += l.cantidad;
    }
    // Also keeps the division below from a zero divisor, as with an empty list.
    if (quantity <= Currency())
        return Currency();
    return Currency::fromDouble(value.toDouble() / quantity.toDouble()).roundHalfAwayFromZero(4);
}

TkvOTCerrar::TkvOTCerrar(QObject *owner, const TfwContext &context, const sales::TSalesDocumentEnvironment &environment,
    TfwConnection *connection)
    : QObject(owner)
    , ClosingDate(QDate::currentDate())
    , m_context(context)
    , m_connection(connection)
{
    // The connection made here is a child of this object and goes with it; one passed in stays
    // with its owner. Everything created below must use this same connection, or its writes would
    // fall outside the transaction that Close and Reopen open on it.
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    m_header = TfwDataComponent::Create<TdcOTOrdenCab>(this, QStringLiteral("OTOrdenCab"), m_connection, context);
    m_header->SetClass(otcOrden);
    m_lines = TfwDataComponent::Create<TdcOTOrdenLin>(this, QStringLiteral("OTOrdenLin"), m_connection, context);
    // A second cursor over the same lines. addTaskProducts scans it from start to end while
    // addOperationBlocks stands on an operation in m_lines; with one shared set the inner scan
    // would lose the outer loop's place.
    m_lines2 = TfwDataComponent::Create<TdcOTOrdenLin>(this, QStringLiteral("OTOrdenLin2"), m_connection, context);
    m_loaded = TfwDataComponent::Create<TdcOTOrdenLinProductos>(
        this, QStringLiteral("OTOrdenLinProductos"), m_connection, context);
    m_noteHeaders = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(
        this, QStringLiteral("AlbaranesVentasCab"), m_connection, context);
    m_noteLines = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(
        this, QStringLiteral("AlbaranesVentasLin"), m_connection, context);
    m_links = TfwDataComponent::Create<TdcOTOrdenAlbaranes>(
        this, QStringLiteral("OTOrdenAlbaranes"), m_connection, context);
    m_links->LookupNotes = true;
    m_file = TfwDataComponent::Create<TdcOTExpedientes>(this, QStringLiteral("OTExpedientes"), m_connection, context);
    // Works on the shared connection, so the notes it writes are undone together with the rest
    // when a close fails.
    m_creator = new sales::TpuAlbaranVenta(this, m_connection, environment);
    m_openPunches = new TqpBuscarMarcajesPdtesCerrarOT(this, m_connection, context);
    m_punchedHours = new TqpTotalHorasMarcajesOT(this, m_connection, context);
    m_operationHours = new TqpTotalHorasOperacionesOT(this, m_connection, context);
    m_loadedTotals = new TkvTotalProductosCargados(this, m_connection, context);
}

TkvOTCerrar::~TkvOTCerrar() = default;

void TkvOTCerrar::warn(const QString &text)
{
    TfwRuleNotes notes;
    notes.Warn(text).Shown(TfwRuleLook::Usual, QString());
    AskNote(Ask, notes.Notes().first());
}

int TkvOTCerrar::lineCustomer(const TdcOTOrdenLin &line) const
{
    // A line with customer 0 belongs to the order's own customer. During a close this can only
    // concern lines with quantity 0, since checkClose refuses any other line without a customer.
    const int c = line.ClienteAFacturar->AsInteger();
    return c != 0 ? c : m_header->VenCliente->AsInteger();
}

void TkvOTCerrar::readOrder(int clase, const QString &numero)
{
    // Raises when the order doesn't exist, so the code after it can rely on a current header row.
    m_header->SelectByPKOrRaise(QVariantList {clase, numero});
    selectOrderLines(*m_lines, clase, numero);
    selectOrderLines(*m_lines2, clase, numero);
}

// ---- close

bool TkvOTCerrar::Close(int clase, const QString &numero)
{
    // Cleared first so that an instance can close several orders: line numbers left in m_placed
    // from an earlier order would make checkProductsPlaced pass products that were never written.
    m_placed.clear();
    m_customers.clear();
    m_notes.clear();
    QString failure;
    {
        // The transaction lives in this inner block, so it is over before a warning is shown or a
        // note is opened, and the order isn't kept locked while the user reads.
        TfwTransaction transaction(*m_connection);
        // The header is locked before anything is read, so a second session
        // waits here and then finds the order closed.
        const int estado = LockWorkshopDocument(*m_connection, m_context.Company, clase, numero);
        readOrder(clase, numero);
        if (m_header->Clase->AsInteger() != otcOrden)
            RaiseStop(CloseRefusalPrefix(numero) + QStringLiteral("Clase de OT Incorrecta (")
                + classText(m_header->Clase->AsInteger()) + u')');
        // Tests the state returned by the lock: 0 is open and 1 is closed, the values
        // setOrderState writes.
        if (estado != 0)
            RaiseStop(CloseRefusalPrefix(numero) + NotOpenText);
        // A refusal here leaves Close as an exception before anything is written, whereas a
        // failure caught inside writeAndCommit comes back as text and becomes a warning.
        checkClose();
        failure = writeAndCommit(transaction, [this] { writeClose(); });
    }
    if (!failure.isEmpty()) {
        // The rollback has removed the notes written so far, so Notes() must not list them.
        m_notes.clear();
        warn(failure);
        return false;
    }
    // The order is already closed and committed at this point. A note that can't be opened only
    // gives a warning, and Close still returns true.
    try {
        openNotes();
    } catch (const std::exception &e) {
        warn(QString::fromUtf8(e.what()));
    }
    return true;
}

void TkvOTCerrar::checkClose()
{
    const TdcOTOrdenCab &h = *m_header;
    const QString numero = h.Numero->AsString();
    const QString prefix = CloseRefusalPrefix(numero);
    if (h.Conforme->AsInteger() == 0)
        RaiseStop(prefix + ConformeText);

    TdcOTOrdenLin &l = *m_lines;
    // Opened once for the whole order; FindLine then moves to each product line before
    // CantidadCargada is read.
    m_loadedTotals->Open(m_context.Company, numero);
    for (l.First(); !l.Eof(); l.Next()) {
        if (l.TipoLinea->AsInteger() != otlProducto)
            continue;
        m_loadedTotals->FindLine(l.Linea->AsInteger());
        // The loaded quantity must match the line exactly: for a quantity of 5, both 4 and 6
        // loaded stop the close. A line with quantity 0 passes when nothing is loaded.
        if (l.Cantidad->AsCurrency() - m_loadedTotals->CantidadCargada != Currency())
            RaiseStop(prefix + QStringLiteral("El Producto: ") + l.Codigo->AsString() + u' ' + l.Descripcion->AsString()
                + QStringLiteral(" esta Pendiente de Cargar. Para poder continuar debera Cargar todos los Productos "
                                 "Pendientes"));
    }
    if (m_openPunches->CountOpen(numero) > 0)
        RaiseStop(prefix + OpenPunchesText);
    const Currency punched = m_punchedHours->TotalHours(numero);
    const Currency operations = m_operationHours->TotalHours(numero);
    // Operations may hold more hours than were punched, but not fewer: 8 punched against 7.5 in
    // operations is refused with a difference of 0.5, while 8 against 8 passes.
    if (operations < punched)
        RaiseStop(QStringLiteral("Faltan Marcajes para Contabilizar en Operaciones.") + kCrLf + kCrLf
            + QStringLiteral("Horas Marcajes=") + CurrToStr(punched) + kCrLf + QStringLiteral("Horas Operaciones=")
            + CurrToStr(operations) + kCrLf + QStringLiteral("Diferencia=") + CurrToStr(punched - operations));
    // Looks at every type of line and at the customer on the line itself, without falling back to
    // the order's customer as lineCustomer does. Lines with quantity 0 are let through.
    for (l.First(); !l.Eof(); l.Next()) {
        if (l.Cantidad->AsCurrency() != Currency() && l.ClienteAFacturar->AsInteger() == 0)
            RaiseStop(prefix + QStringLiteral("La línea con el código \"") + l.Codigo->AsString() + u' '
                + l.Descripcion->AsString() + QStringLiteral("\" no tiene asignado el Cliente a Facturar."));
    }
}

void TkvOTCerrar::writeClose()
{
    const int main = m_header->VenCliente->AsInteger();
    // The note for the order's customer is written first and in every close, even if no line is
    // billed to that customer. It is the one that shows all the operations.
    linkDeliveryNote(createDeliveryNote(main, main));
    TdcOTOrdenLin &l = *m_lines;
    for (l.First(); !l.Eof(); l.Next()) {
        const int c = l.ClienteAFacturar->AsInteger();
        // Customer 0 and the main customer are left out because the first note already serves
        // them, and each other customer is taken once, so it gets a single note however many lines
        // it has.
        if (c != 0 && c != main && !m_customers.contains(QString::number(c)))
            m_customers << QString::number(c);
    }
    // The sort compares text, not numbers: customers 9, 20 and 100 get their notes in the order
    // 100, 20, 9.
    std::sort(m_customers.begin(), m_customers.end());
    for (const QString &customer : std::as_const(m_customers))
        linkDeliveryNote(createDeliveryNote(main, customer.toInt()));
    // Has to wait until the last note is written, because m_placed is filled note by note.
    checkProductsPlaced();
    raiseFileCounter();
    // Last of the writes and in the same transaction, so the order is never committed as closed
    // without its notes.
    setOrderState(1);
}

QString TkvOTCerrar::createDeliveryNote(int main, int customer)
{
    const TdcOTOrdenCab &h = *m_header;
    // The creator supplies the new header for this customer and date. The fields set below replace
    // its values, and those not set keep what the creator gave them.
    sales::TdcAlbaranesVentasCab &n = *m_creator->CreateHeader(h.Serie->AsInteger(), customer, ClosingDate, true);
    const auto copy = [](dataset::Field *to, const dataset::Field *from) { to->setValue(from->Value()); };
    copy(n.Centro, h.Centro);
    copy(n.SuReferencia, h.SuReferencia);
    copy(n.Proyecto, h.Proyecto);
    copy(n.Comentario, h.Comentario);
    copy(n.Moneda, h.Moneda);
    copy(n.Cotizacion, h.Cotizacion);
    copy(n.MonedaDecimales, h.MonedaDecimales);
    copy(n.LibreClave1, h.LibreClave1);
    copy(n.LibreTexto1, h.LibreTexto1);
    copy(n.LibreClave2, h.LibreClave2);
    copy(n.LibreTexto2, h.LibreTexto2);
    copy(n.LibreEntero1, h.LibreEntero1);
    copy(n.LibreNumerico1, h.LibreNumerico1);
    // Name, address, tax, payment and warehouse data on the order belong to its own customer.
    // Notes for other customers skip this block and keep the values from CreateHeader.
    const bool mainNote = customer == main;
    if (mainNote) {
        copy(n.VenNombre, h.VenNombre);
        copy(n.VenDirec1, h.VenDirec1);
        copy(n.VenDirec2, h.VenDirec2);
        copy(n.VenPoblacion, h.VenPoblacion);
        copy(n.VenCPostal, h.VenCPostal);
        copy(n.VenEstado, h.VenEstado);
        copy(n.VenPais, h.VenPais);
        copy(n.VenResponsable, h.VenResponsable);
        copy(n.VenTelefono, h.VenTelefono);
        copy(n.TipoNIF, h.TipoNIF);
        copy(n.NIF, h.NIF);
        // The delivery address is replaced as a whole, and only if the order has a code, a name or
        // a first address line for it; otherwise empty fields would overwrite the values already
        // in the note.
        if (!blank(h.TraCodigo) || !blank(h.TraNombre) || !blank(h.TraDirec1)) {
            copy(n.EnvCodigo, h.TraCodigo);
            copy(n.EnvNombre, h.TraNombre);
            copy(n.EnvDirec1, h.TraDirec1);
            copy(n.EnvDirec2, h.TraDirec2);
            copy(n.EnvPoblacion, h.TraPoblacion);
            copy(n.EnvCPostal, h.TraCPostal);
            copy(n.EnvEstado, h.TraEstado);
            copy(n.EnvPais, h.TraPais);
            copy(n.EnvResponsable, h.TraResponsable);
        }
        n.FraCliente->setAsInteger(customer);
        copy(n.FormaPago, h.FormaPago);
        copy(n.CtaPago, h.CtaPago);
        copy(n.RegimenIVA, h.RegimenIVA);
        // The header's discount is set to zero, while each priced line brings its own DtoCliente
        // from the order.
        n.DtoCliente->setAsCurrency(Currency());
        copy(n.GrupoContable, h.GrupoContable);
        copy(n.TipoFra, h.TipoFra);
        copy(n.Zona, h.Zona);
        copy(n.Almacen, h.Almacen);
    }
    // Ties the note back to the order by number. This is separate from the link row that
    // linkDeliveryNote adds.
    n.VinculoOrigen->setAsInteger(1);
    n.VinculoDocumento->setAsString(h.Numero->AsString());
    n.Post();
    // Read after the post and returned, so that writeClose can link the note.
    const QString albaran = n.Numero->AsString();

    // The note opens with text lines that identify the job: order number, file, plate, vehicle and
    // kilometres. Blank values and a zero counter get no line, and an empty line closes the block.
    m_creator->AddTextLine(QStringLiteral("Nº OT: ") + h.Numero->AsString());
    if (!blank(h.Expediente))
        m_creator->AddTextLine(h.Expediente->DisplayLabel() + QStringLiteral(": ") + h.Expediente->AsString());
    if (!blank(h.Matricula))
        m_creator->AddTextLine(h.Matricula->DisplayLabel() + QStringLiteral(": ") + h.Matricula->AsString());
    // With all four parts empty only the joining spaces remain, and the trim turns them into an
    // empty text that is skipped below.
    const QString vehicle = QString(h.Descripcion->AsString() + u' ' + h.Marca->AsString() + u' ' + h.Modelo->AsString()
        + u' ' + h.Version->AsString())
                                .trimmed();
    if (!vehicle.isEmpty())
        m_creator->AddTextLine(vehicle);
    if (h.KM->AsInteger() != 0)
        m_creator->AddTextLine(h.KM->DisplayLabel() + QStringLiteral(": ") + QString::number(h.KM->AsInteger()));
    m_creator->AddTextLine(QString());

    addOperationBlocks(customer, mainNote);

    // Products without a task go to the customer named on them; one without
    // a customer is never placed and stops the close.
    TdcOTOrdenLin &p = *m_lines2;
    for (p.First(); !p.Eof(); p.Next()) {
        if (p.TipoLinea->AsInteger() != otlProducto || p.Tarea->AsInteger() > 0
            || p.ClienteAFacturar->AsInteger() != customer)
            continue;
        // Owner and customer are the same here, so the line is written with its price.
        addNoteLine(p, true, customer, customer);
        m_placed.insert(p.Linea->AsInteger());
    }
    return albaran;
}

void TkvOTCerrar::addOperationBlocks(int customer, bool mainNote)
{
    TdcOTOrdenLin &l = *m_lines;
    for (l.First(); !l.Eof(); l.Next()) {
        if (l.TipoLinea->AsInteger() != otlOperacion)
            continue;
        // Counts the lines this operation puts on the note: its own line, its period and its
        // products. It decides whether a separating line follows.
        int counter = 0;
        const int owner = lineCustomer(l);
        // The main note lists every operation, and another customer's note only those billed to
        // that customer. With main customer 10 and an operation billed to 20, note 10 shows its
        // description without a price and note 20 shows it priced.
        if (mainNote || owner == customer) {
            addNoteLine(l, false, owner, customer);
            ++counter;
            if (addOperationPeriod(l))
                ++counter;
        }
        // Runs even when the operation itself is not on this note, because a product can be billed
        // to a different customer than its operation. Such a product then appears without the
        // operation's line.
        addTaskProducts(l.Tarea->AsInteger(), customer, counter);
        // An empty line follows only a block of two or more lines; an operation alone, or a single
        // product, is followed directly by the next block.
        if (counter > 1)
            m_creator->AddTextLine(QString());
    }
}

void TkvOTCerrar::addTaskProducts(int tarea, int customer, int &counter)
{
    // Task 0 is no task: those products are placed by their own customer.
    if (tarea <= 0)
        return;
    TdcOTOrdenLin &p = *m_lines2;
    // Scans all the lines again for each operation, on the second cursor. The customer comes from
    // lineCustomer, so a product with a task and quantity 0 but no customer goes to the main note.
    for (p.First(); !p.Eof(); p.Next()) {
        if (p.TipoLinea->AsInteger() != otlProducto || p.Tarea->AsInteger() != tarea || lineCustomer(p) != customer)
            continue;
        addNoteLine(p, true, customer, customer);
        m_placed.insert(p.Linea->AsInteger());
        ++counter;
    }
}

void TkvOTCerrar::addNoteLine(TdcOTOrdenLin &line, bool product, int owner, int customer)
{
    // The line carries amounts only on the note of the customer who pays for it. On another note
    // it keeps just the description, with zero amounts and no tax type, so the work is not charged
    // twice.
    const bool priced = owner == customer;
    // The line is created with zero amounts and left unposted; both paths below have to post it.
    sales::TdcAlbaranesVentasLin &n = *m_creator->AddLine(QString(), QString(), QString(), QString(),
        line.Descripcion->AsString(), QString(), Currency(), Currency(), Currency(), Currency(), Currency(), Currency(),
        Currency(), priced ? line.TipoIVA->AsString().trimmed() : QString());
    if (!priced) {
        n.Post();
        return;
    }
    const auto copy = [](dataset::Field *to, const dataset::Field *from) { to->setValue(from->Value()); };
    copy(n.GrupoContable, line.GrupoContable);
    copy(n.Almacen, line.Almacen);
    copy(n.Atributo1, line.Atributo1);
    copy(n.Atributo2, line.Atributo2);
    copy(n.Atributo3, line.Atributo3);
    copy(n.Atributo4, line.Atributo4);
    copy(n.Unidades, line.Unidades);
    copy(n.Cantidad, line.Cantidad);
    copy(n.CantAFacturar, line.CantAFacturar);
    copy(n.DtoLinea1, line.DtoLinea1);
    copy(n.DtoLinea2, line.DtoLinea2);
    copy(n.DtoCantidad, line.DtoCantidad);
    copy(n.DtoCliente, line.DtoCliente);
    copy(n.Importe, line.Importe);
    copy(n.TipoIVA, line.TipoIVA);
    copy(n.IVA, line.IVA);
    copy(n.LibreClave1, line.LibreClave1);
    copy(n.LibreClave2, line.LibreClave2);
    // The order line's code is kept in this free text field, next to the two free keys copied
    // above.
    n.LibreTexto1->setAsString(line.Codigo->AsString());
    // The origin is 2 for a product and 1 for an operation. A product's cost is the average of
    // what was loaded on its line, not a cost held on the line itself.
    if (product) {
        n.VinculoOrigen->setAsInteger(2);
        n.PrecioCosteManualDL->setAsCurrency(loadedAverageCost(line));
    } else {
        n.VinculoOrigen->setAsInteger(1);
        // An operation without a code takes the cost entered by hand; one with a code takes
        // PrecioCosteDL.
        n.PrecioCosteManualDL->setAsCurrency(
            blank(line.Codigo) ? line.PrecioCosteManualDL->AsCurrency() : line.PrecioCosteDL->AsCurrency());
    }
    const sales::TdcAlbaranesVentasCab &header = *m_creator->Header();
    // The price is set once quantities, discounts and tax are in place, then the amounts are
    // calculated, and the post comes last so that the row is stored complete.
    n.SetPrecioVenta(header, line.PrecioVenta->AsCurrency());
    n.CalculateAmounts(header);
    n.Post();
}

bool TkvOTCerrar::addOperationPeriod(const TdcOTOrdenLin &line)
{
    // A null field becomes an invalid QDateTime, which OperationPeriodText treats as a missing
    // moment. Without a start no line is added, and the false result keeps the caller from
    // counting one.
    const QDateTime start = line.FechaInicioOperacion->IsNull() ? QDateTime() : line.FechaInicioOperacion->AsDateTime();
    const QDateTime end = line.FechaFinOperacion->IsNull() ? QDateTime() : line.FechaFinOperacion->AsDateTime();
    const QString text = OperationPeriodText(start, end);
    if (text.isEmpty())
        return false;
    m_creator->AddTextLine(text);
    return true;
}

Currency TkvOTCerrar::loadedAverageCost(const TdcOTOrdenLin &line)
{
    // Chooses which cost is read from every loading: PrecioCosteDL for a line with a code, the
    // manual cost for one without. It is the same distinction addNoteLine makes for operations.
    const bool coded = !blank(line.Codigo);
    // The four keys limit the loadings to this one product line. If there are none, the list stays
    // empty and the cost is 0.
    m_loaded->SelectWhere(QVariantList {QStringLiteral("Clase"), QStringLiteral("Numero"), QStringLiteral("TipoLinea"),
                              QStringLiteral("Linea")},
        0, QStringLiteral("Fecha"),
        QVariantList {line.Clase->AsInteger(), line.Numero->AsString(), int(otlProducto), line.Linea->AsInteger()},
        QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
    QList<TLoadedCost> loadings;
    const TdcOTOrdenLinProductos &r = *m_loaded;
    for (m_loaded->First(); !m_loaded->Eof(); m_loaded->Next())
        loadings << TLoadedCost {Currency::fromDouble(r.Cantidad->AsFloat()),
            coded ? r.PrecioCosteDL->AsCurrency() : r.PrecioCosteManualDL->AsCurrency()};
    return AverageLoadedCost(loadings);
}

void TkvOTCerrar::linkDeliveryNote(const QString &albaran)
{
    TdcOTOrdenAlbaranes &k = *m_links;
    k.OpenAndAppend();
    k.Clase->setAsInteger(m_header->Clase->AsInteger());
    k.Numero->setAsString(m_header->Numero->AsString());
    k.Albaran->setAsString(albaran);
    k.Post();
    // Added once the link is posted. The list keeps the order of writing, with the main customer's
    // note first, and is what openNotes goes through.
    m_notes << albaran;
}

void TkvOTCerrar::checkProductsPlaced()
{
    TdcOTOrdenLin &p = *m_lines2;
    // Catches a product with neither task nor customer, which can get past checkClose when its
    // quantity is 0, and a product whose task has no operation line on the order. It runs among
    // the writes, so stopping here also undoes the notes already written.
    for (p.First(); !p.Eof(); p.Next()) {
        if (p.TipoLinea->AsInteger() == otlProducto && !m_placed.contains(p.Linea->AsInteger()))
            RaiseStop(QStringLiteral("El Producto: ") + p.Codigo->AsString() + u' ' + p.Descripcion->AsString()
                + QStringLiteral(" No se le a asignado el cliente a facturar"));
    }
}

void TkvOTCerrar::raiseFileCounter()
{
    const TdcOTOrdenCab &h = *m_header;
    // An order without a file, or with one that can't be found, is closed without touching any
    // counter.
    if (h.Expediente->IsNull() || !m_file->SelectByPK(h.Expediente->AsString()) || m_file->IsEmpty())
        return;
    // The counter only goes up: with 50000 on the file, an order at 48000 changes nothing and one
    // at 52000 raises it to 52000. Reopen does not lower it again.
    if (m_file->Km->AsInteger() >= h.KM->AsInteger())
        return;
    m_file->Edit();
    m_file->Km->setAsInteger(h.KM->AsInteger());
    m_file->Post();
}

void TkvOTCerrar::setOrderState(int estado)
{
    // Edits the row the header already stands on, so the order must have been selected before, as
    // Close and Reopen both do.
    m_header->Edit();
    m_header->Estado->setAsInteger(estado);
    m_header->Post();
}

void TkvOTCerrar::openNotes()
{
    if (!OpenNote)
        return;
    // Notes are opened in the order they were written. An exception from one leaves the rest
    // unopened and is turned into a warning by Close.
    for (const QString &albaran : std::as_const(m_notes))
        OpenNote(albaran);
}

// ---- reopen

bool TkvOTCerrar::Reopen(int clase, const QString &numero)
{
    QString failure;
    {
        TfwTransaction transaction(*m_connection);
        const int estado = LockWorkshopDocument(*m_connection, m_context.Company, clase, numero);
        // The header is selected before the links, because SelectWorkOrderNotes takes the class
        // and number from its current row.
        m_header->SelectByPKOrRaise(QVariantList {clase, numero});
        SelectWorkOrderNotes(*m_links, *m_header);
        if (m_header->Clase->AsInteger() != otcOrden)
            RaiseStop(QStringLiteral("Clase de OT Incorrecta (") + classText(m_header->Clase->AsInteger()) + u')');
        if (estado != 1)
            RaiseStop(QStringLiteral("No es posible retroceder la OT Nº: ") + numero + kCrLf + kCrLf + NotClosedText);
        TdcOTOrdenAlbaranes &k = *m_links;
        // All the notes are checked before the first one is deleted, so an invoiced note refuses
        // the reopening with nothing written. State 2 or higher counts as invoiced, and a link
        // whose note no longer exists is passed over.
        for (k.First(); !k.Eof(); k.Next()) {
            if (m_noteHeaders->SelectByPK(k.Albaran->AsString()) && !m_noteHeaders->IsEmpty()
                && m_noteHeaders->Estado->AsInteger() >= 2)
                RaiseStop(QStringLiteral("No es posible retroceder esta orden porque el albarán: ")
                    + k.Albaran->AsString()
                    + QStringLiteral(" esta facturado. Si desea retroceder esta orden, primero debera retroceder la "
                                     "factura de este albarán. "));
        }
        failure = writeAndCommit(transaction, [this, &k] {
            k.First();
            // Deleting the current link brings up the next one, so the loop runs until the set is
            // empty and never calls Next, which would skip rows. The number is read for the note's
            // deletion before its link goes.
            while (!k.IsEmpty()) {
                deleteDeliveryNote(k.Albaran->AsString());
                k.Delete();
            }
            setOrderState(0);
        });
    }
    if (!failure.isEmpty()) {
        warn(failure);
        return false;
    }
    return true;
}

void TkvOTCerrar::deleteDeliveryNote(const QString &albaran)
{
    // A note that is already gone is not an error: the caller goes on to delete its link.
    if (!m_noteHeaders->SelectByPK(albaran) || m_noteHeaders->IsEmpty())
        return;
    // Tested again on the row just read for deletion. A stop at this point leaves the order closed
    // and its notes in place, since the whole transaction is rolled back.
    if (m_noteHeaders->Estado->AsInteger() >= 2)
        RaiseStop(InvoicedNoteText);
    // The lines first: the header's delete takes nothing with it.
    m_noteLines->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), albaran, QStringLiteral("="));
    m_noteLines->First();
    // Empties the set from the front, in the same way as the loop over the links in Reopen.
    while (!m_noteLines->IsEmpty())
        m_noteLines->Delete();
    m_noteHeaders->Delete();
}

} // namespace talvo::workorders
