/*
 * Loads the shared library with dlopen on the first call, keeps its entry points in one
 * process-wide binding and turns each Call function into a call of one of them. A call makes sure
 * the library is loaded, copies its texts into length-prefixed buffers, passes a zeroed error
 * buffer along and raises any text that comes back before it returns the result. Send, QueryMonth
 * and Check hold that sequence for the signatures that several entry points share. Loading,
 * unloading and the file name's accessors take the binding's mutex, and the handle alone tells
 * whether the library is loaded.
 */
#include "tax/TributorDLL.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <mutex>

#include <dlfcn.h>

#include "platform/core/MessageError.h"
#include "taxlib/ShortString.h"
#include "taxlib/Tributor.h"

namespace talvo {

namespace {

using tributor::MakeShortString;
using tributor::ReadShortString;
using tributor::TShortStringBuffer;

// The library's functions by name, all null until LoadTributorLibrary has resolved them and null
// again after FreeTributorLibrary. The type of each pointer must match the signature the library
// exports, because dlsym checks names only.
struct TEntryPoints {
    TributorInitFunc Init = nullptr;
    TributorCheckFunc ValidarNIF = nullptr;
    TributorCheckFunc ValidarNIF_IVA = nullptr;
    TributorSendFunc LRFacturasEmitidas = nullptr;
    TributorQueryMonthFunc LRFacturasEmitidasConsulta = nullptr;
    TributorSendFunc LRFacturasRecibidas = nullptr;
    TributorQueryMonthFunc LRFacturasRecibidasConsulta = nullptr;
    TributorSendFunc LRCobrosMetalico = nullptr;
    TributorQueryYearFunc LRCobrosMetalicoConsulta = nullptr;
    TributorSendFunc LRCobrosEmitidas = nullptr;
    TributorQueryCobrosFunc LRCobrosEmitidasConsulta = nullptr;
    TributorSendFunc LRPagosRecibidas = nullptr;
    TributorQueryPagosFunc LRPagosRecibidasConsulta = nullptr;
};

// The one binding of the process: the library is loaded once for everyone.
struct TTributorBinding {
    // Recursive because the locked functions call one another: SetTributorLibraryFileName and a
    // failing LoadTributorLibrary both enter FreeTributorLibrary while they hold it. A plain mutex
    // would deadlock there.
    std::recursive_mutex mutex;
    void *handle = nullptr;
    TEntryPoints entry;
    QString fileName = QStringLiteral("libTributor.so");
};

// A local static, built at the first use, so the binding does not depend on the order in which
// other static objects are initialised.
TTributorBinding &binding()
{
    static TTributorBinding library;
    return library;
}

// The file name without its folders, for messages: "/opt/app/libTributor.so" gives
// "libTributor.so".
QString DisplayName()
{
    return QFileInfo(binding().fileName).fileName();
}

// Chooses what dlopen is given. A name without "/" becomes the full path beside the program when
// such a file exists; otherwise it is passed bare, which makes dlopen search the system's folders.
// A name with a folder is used as it stands.
QByteArray PathToLoad()
{
    // applicationDirPath needs a QCoreApplication, so without one the program's folder is not
    // tried.
    if (!binding().fileName.contains(u'/') && QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + u'/' + binding().fileName;
        if (QFileInfo::exists(beside))
            return QFile::encodeName(beside);
    }
    return QFile::encodeName(binding().fileName);
}

// Looks up one symbol in the loaded library and stores it in `target`, whose type decides the
// cast. The handle must be set already. A missing symbol raises an error carrying its name.
template<class F> void Resolve(F &target, const char *name)
{
    target = reinterpret_cast<F>(::dlsym(binding().handle, name));
    if (!target)
        throw MessageError(QStringLiteral("Error llamando funcion Externa: ") + QLatin1String(name));
}

// The first byte of a short string is its length, so zero means the library left no error text.
// The buffers are zeroed before the call for this test to hold when the library writes nothing.
void RaiseIfError(const TShortStringBuffer &error)
{
    if (error[0] != 0)
        throw MessageError(ReadShortString(error.data()));
}

// The six texts every send and query starts with.
struct TCommonArguments {
    TCommonArguments(const QString &nif, const QString &nombre, const QString &certificado, const QString &contrasenya,
        const QString &fichero)
        : titularNIF(MakeShortString(nif))
        , titularNombre(MakeShortString(nombre))
        , ficheroCertificado(MakeShortString(certificado))
        , contrasenyaCertificado(MakeShortString(contrasenya))
        , ficheroDataSet(MakeShortString(fichero))
    {
    }
    // The password's copy is overwritten when the call is over, also when RaiseIfError leaves by
    // an exception, since the object lives on the caller's stack.
    ~TCommonArguments() { contrasenyaCertificado.fill(0); }
    TShortStringBuffer titularNIF, titularNombre, ficheroCertificado, contrasenyaCertificado, ficheroDataSet;
};

// The shared path of the five sending functions. `which` is a pointer to a member, not the
// function pointer itself, so the entry is read only after LoadTributorLibrary has filled it; a
// pointer read by the caller before the first load would be null.
uint8_t Send(TributorSendFunc TEntryPoints::*which, uint8_t tipo, const QString &titularNIF,
    const QString &titularNombre, const QString &ficheroCertificado, const QString &contrasenyaCertificado,
    const QString &ficheroDataSet, bool modoPruebas)
{
    LoadTributorLibrary();
    TCommonArguments a(titularNIF, titularNombre, ficheroCertificado, contrasenyaCertificado, ficheroDataSet);
    TShortStringBuffer error {};
    // `a` and `error` are named locals because the library works on their bytes during the call
    // and `error` is read after it.
    const uint8_t result
        = (binding().entry.*which)(tipo, a.titularNIF.data(), a.titularNombre.data(), a.ficheroCertificado.data(),
            a.contrasenyaCertificado.data(), a.ficheroDataSet.data(), modoPruebas ? 1 : 0, error.data());
    RaiseIfError(error);
    return result;
}

// The same steps as Send for the two queries by year and month: there is no `tipo`, the period is
// added and the library's 32-bit result is returned as it came.
int QueryMonth(TributorQueryMonthFunc TEntryPoints::*which, const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    int ejercicio, int periodo, bool modoPruebas)
{
    LoadTributorLibrary();
    TCommonArguments a(titularNIF, titularNombre, ficheroCertificado, contrasenyaCertificado, ficheroDataSet);
    TShortStringBuffer error {};
    const int32_t result = (binding().entry.*which)(a.titularNIF.data(), a.titularNombre.data(),
        a.ficheroCertificado.data(), a.contrasenyaCertificado.data(), a.ficheroDataSet.data(), ejercicio, periodo,
        modoPruebas ? 1 : 0, error.data());
    RaiseIfError(error);
    return result;
}

// The shared path of the two identifier checks. It returns whether the library answered non-zero
// and gives the name the library wrote in `nombreOut`, which is filled for a zero answer too. When
// an error is raised `nombreOut` stays empty.
bool Check(TributorCheckFunc TEntryPoints::*which, const QString &nif, const QString &nombre, const QString &titularNIF,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, QString &nombreOut)
{
    // Cleared before the inputs are copied, so `nombreOut` must not be the same string object as
    // one of them.
    nombreOut.clear();
    LoadTributorLibrary();
    const auto nifText = MakeShortString(nif);
    const auto nombreText = MakeShortString(nombre);
    const auto titular = MakeShortString(titularNIF);
    const auto certificado = MakeShortString(ficheroCertificado);
    auto contrasenya = MakeShortString(contrasenyaCertificado);
    TShortStringBuffer name {};
    TShortStringBuffer error {};
    const uint8_t result = (binding().entry.*which)(nifText.data(), nombreText.data(), titular.data(),
        certificado.data(), contrasenya.data(), name.data(), error.data());
    // Wiped before RaiseIfError, which may throw and would skip a later wipe; there is no
    // TCommonArguments here to do it on leaving.
    contrasenya.fill(0);
    RaiseIfError(error);
    nombreOut = ReadShortString(name.data());
    return result != 0;
}

} // namespace

// The old library is unloaded before the name changes, and nothing is loaded here: the new name
// takes effect at the next call that loads, and a wrong one shows only then.
void SetTributorLibraryFileName(const QString &fileName)
{
    std::lock_guard lock(binding().mutex);
    FreeTributorLibrary();
    binding().fileName = fileName;
}

QString TributorLibraryFileName()
{
    std::lock_guard lock(binding().mutex);
    return binding().fileName;
}

bool TributorLibraryLoaded()
{
    std::lock_guard lock(binding().mutex);
    return binding().handle != nullptr;
}

// May be called with nothing loaded. The entry points are reset along with the handle, as they
// point into code that dlclose may unmap.
void FreeTributorLibrary()
{
    std::lock_guard lock(binding().mutex);
    if (binding().handle)
        ::dlclose(binding().handle);
    binding().handle = nullptr;
    binding().entry = TEntryPoints();
}

// Does nothing when a handle is present. Otherwise it opens the library, lets Init accept the
// interface version and resolves the remaining names; any failure closes the library again and
// passes the error on, so a handle kept after this function means a complete set of entry points.
void LoadTributorLibrary()
{
    std::lock_guard lock(binding().mutex);
    if (binding().handle)
        return;
    // RTLD_NOW makes unresolved references fail here and not in the middle of a later call;
    // RTLD_LOCAL keeps the library's symbols from serving other libraries loaded afterwards.
    binding().handle = ::dlopen(PathToLoad().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!binding().handle)
        throw MessageError(QStringLiteral("Error Loading Library\": ") + DisplayName());
    try {
        // Init comes first, so that a library of another version is reported as such and not as
        // one with a missing function.
        Resolve(binding().entry.Init, "Init");
        const auto version = MakeShortString(QStringLiteral("1.5"));
        // Zero is Init's refusal of the version; any other value is acceptance.
        if (binding().entry.Init(version.data()) == 0)
            throw MessageError(QStringLiteral("Versión Incorrecta de ") + DisplayName());
        Resolve(binding().entry.ValidarNIF, "ValidarNIF");
        Resolve(binding().entry.ValidarNIF_IVA, "ValidarNIF_IVA");
        Resolve(binding().entry.LRFacturasEmitidas, "LRFacturasEmitidas");
        Resolve(binding().entry.LRFacturasEmitidasConsulta, "LRFacturasEmitidasConsulta");
        Resolve(binding().entry.LRFacturasRecibidas, "LRFacturasRecibidas");
        Resolve(binding().entry.LRFacturasRecibidasConsulta, "LRFacturasRecibidasConsulta");
        Resolve(binding().entry.LRCobrosMetalico, "LRCobrosMetalico");
        Resolve(binding().entry.LRCobrosMetalicoConsulta, "LRCobrosMetalicoConsulta");
        Resolve(binding().entry.LRCobrosEmitidas, "LRCobrosEmitidas");
        Resolve(binding().entry.LRCobrosEmitidasConsulta, "LRCobrosEmitidasConsulta");
        Resolve(binding().entry.LRPagosRecibidas, "LRPagosRecibidas");
        Resolve(binding().entry.LRPagosRecibidasConsulta, "LRPagosRecibidasConsulta");
    } catch (...) {
        // A refused library is let go, so that the next call tries again.
        FreeTributorLibrary();
        throw;
    }
}

// Check carries out the call; this wrapper and the next differ only in the entry point they
// select.
bool CallValidarNIF(const QString &nif, const QString &nombre, const QString &titularNIF,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, QString &nombreSII)
{
    return Check(
        &TEntryPoints::ValidarNIF, nif, nombre, titularNIF, ficheroCertificado, contrasenyaCertificado, nombreSII);
}

bool CallValidarNIF_IVA(const QString &nif, const QString &nombre, const QString &titularNIF,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, QString &nombreOficial)
{
    return Check(&TEntryPoints::ValidarNIF_IVA, nif, nombre, titularNIF, ficheroCertificado, contrasenyaCertificado,
        nombreOficial);
}

// `tipo` and the one-byte answer pass through Send unchanged, here and in the other sending
// wrappers; their meaning is left to the caller and the library.
uint8_t CallLRFacturasEmitidas(uint8_t tipo, const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    bool modoPruebas)
{
    return Send(&TEntryPoints::LRFacturasEmitidas, tipo, titularNIF, titularNombre, ficheroCertificado,
        contrasenyaCertificado, ficheroDataSet, modoPruebas);
}

uint8_t CallLRFacturasRecibidas(uint8_t tipo, const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    bool modoPruebas)
{
    return Send(&TEntryPoints::LRFacturasRecibidas, tipo, titularNIF, titularNombre, ficheroCertificado,
        contrasenyaCertificado, ficheroDataSet, modoPruebas);
}

uint8_t CallLRCobrosMetalico(uint8_t tipo, const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    bool modoPruebas)
{
    return Send(&TEntryPoints::LRCobrosMetalico, tipo, titularNIF, titularNombre, ficheroCertificado,
        contrasenyaCertificado, ficheroDataSet, modoPruebas);
}

uint8_t CallLRCobrosEmitidas(uint8_t tipo, const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    bool modoPruebas)
{
    return Send(&TEntryPoints::LRCobrosEmitidas, tipo, titularNIF, titularNombre, ficheroCertificado,
        contrasenyaCertificado, ficheroDataSet, modoPruebas);
}

uint8_t CallLRPagosRecibidas(uint8_t tipo, const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    bool modoPruebas)
{
    return Send(&TEntryPoints::LRPagosRecibidas, tipo, titularNIF, titularNombre, ficheroCertificado,
        contrasenyaCertificado, ficheroDataSet, modoPruebas);
}

int CallLRFacturasEmitidasConsulta(const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    int ejercicio, int periodo, bool modoPruebas)
{
    return QueryMonth(&TEntryPoints::LRFacturasEmitidasConsulta, titularNIF, titularNombre, ficheroCertificado,
        contrasenyaCertificado, ficheroDataSet, ejercicio, periodo, modoPruebas);
}

int CallLRFacturasRecibidasConsulta(const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    int ejercicio, int periodo, bool modoPruebas)
{
    return QueryMonth(&TEntryPoints::LRFacturasRecibidasConsulta, titularNIF, titularNombre, ficheroCertificado,
        contrasenyaCertificado, ficheroDataSet, ejercicio, periodo, modoPruebas);
}

// Written out in full because this query takes a year without a month, so its signature does not
// fit QueryMonth. The order is the same: load, copy the texts, call, raise, return.
int CallLRCobrosMetalicoConsulta(const QString &titularNIF, const QString &titularNombre,
    const QString &ficheroCertificado, const QString &contrasenyaCertificado, const QString &ficheroDataSet,
    int ejercicio, bool modoPruebas)
{
    LoadTributorLibrary();
    TCommonArguments a(titularNIF, titularNombre, ficheroCertificado, contrasenyaCertificado, ficheroDataSet);
    TShortStringBuffer error {};
    const int32_t result = binding().entry.LRCobrosMetalicoConsulta(a.titularNIF.data(), a.titularNombre.data(),
        a.ficheroCertificado.data(), a.contrasenyaCertificado.data(), a.ficheroDataSet.data(), ejercicio,
        modoPruebas ? 1 : 0, error.data());
    RaiseIfError(error);
    return result;
}

} // namespace talvo
