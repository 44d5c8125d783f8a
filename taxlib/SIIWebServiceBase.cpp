/*
 * Runs the calls of the SII services: a table and the settings give an endpoint its address and
 * port, and one owned TSoapClient does the transport. SelectEndpoint fixes the target first;
 * Invoke then derives the folder for the copies and hands the body writer to the client. The
 * client calls back through three hooks, which save the request, attach a certificate and save the
 * answer, in that order. The copies and the log are opened through one helper that keeps them
 * private to the owner.
 */
#include "taxlib/SIIWebServiceBase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FormatDateTime.h"
#include "platform/core/MessageError.h"
#include "taxlib/SIICertificate.h"
#include "taxlib/SoapClient.h"
#include "taxlib/TributorSettings.h"

namespace talvo {

namespace {

// The rows must keep the order of TSIIEndpoint, because SIIEndpointInfo uses the enum value as the
// index: ValidarNIF is 5 and so reads the sixth row.
const TSIIEndpointInfo endpoints[] = {
    {"/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP", "SuministroFactEmitidasPruebas", "SuministroFactEmitidas"},
    {"/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP", "SuministroFactRecibidasPruebas", "SuministroFactRecibidas"},
    {"/wlpl/SSII-FACT/ws/pm/SiiFactCMV1SOAP", "SuministroOpTrascendTribuPruebas", "SuministroOpTrascendTribu"},
    {"/wlpl/SSII-FACT/ws/fr/SiiFactPAGV1SOAP", "SuministroPagosRecibidasPruebas", "SuministroPagosRecibidas"},
    {"/wlpl/SSII-FACT/ws/fe/SiiFactCOBV1SOAP", "SuministroCobrosEmitidasPruebas", "SuministroCobrosEmitidas"},
    {"/wlpl/BURT-JDIT/ws/VNifV2SOAP", "VNifV2Service", "VNifPort1"},
    {"/taxation_customs/vies/services/checkVatService", "checkVatService", "checkVatPort"},
};

QString SystemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Opens for writing, owner-only, refusing a symbolic link in the last step.
int OpenPrivate(const QString &path, int extraFlags)
{
    const QByteArray name = QFile::encodeName(path);
    // The mode 0600 applies only when open creates the file; one that already exists keeps its old
    // mode until the fchmod below.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | extraFlags, 0600);
    if (fd < 0)
        return fd;
    struct stat st = {};
    // O_NOFOLLOW stops links only, so directories, pipes and devices are turned away here by type.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fchmod(fd, 0600) != 0) {
        // close may change errno, so it is saved first. S_ISREG sets no errno, hence EINVAL when
        // there is none to report.
        const int saved = errno ? errno : EINVAL;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

// Does nothing when called; LogFileName needs only its address, which lies inside this library.
void LibraryAnchor()
{
}

} // namespace

const TSIIEndpointInfo &SIIEndpointInfo(TSIIEndpoint endpoint)
{
    return endpoints[static_cast<int>(endpoint)];
}

// Settings are loaded again on each call. The two NIF checks ignore modoPruebas; for the rest it
// picks the host, so FactEmitidas in test mode joins SIITestHost with the SiiFactFEV1SOAP path.
QString SIIEndpointURL(TSIIEndpoint endpoint, bool modoPruebas)
{
    const TTributorSettings settings = TTributorSettings::Load();
    const QString path = QString::fromLatin1(SIIEndpointInfo(endpoint).path);
    switch (endpoint) {
    case TSIIEndpoint::ValidarNIF:
        return HttpsAddress(settings.SIIProductionHost, path);
    case TSIIEndpoint::ValidarNIF_IVA:
        return HttpsAddress(settings.EUHost, path);
    default:
        return HttpsAddress(modoPruebas ? settings.SIITestHost : settings.SIIProductionHost, path);
    }
}

QString SuministroInformacionNamespace()
{
    return QStringLiteral("https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/"
                          "es/aeat/ssii/fact/ws/SuministroInformacion.xsd");
}

void WritePrivateFile(const QString &path, const QByteArray &data)
{
    const int fd = OpenPrivate(path, O_TRUNC);
    if (fd < 0)
        throw MessageError(QStringLiteral("Cannot create file \"") + QDir::toNativeSeparators(path)
            + QStringLiteral("\". ") + SystemMessage(errno));
    qsizetype done = 0;
    while (done < data.size()) {
        // write may take only part of the data: if 4096 of 10000 bytes go out, the next round
        // starts at offset 4096 with 5904 left.
        const ssize_t n = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure too, otherwise the loop might never end.
        if (n <= 0) {
            const int saved = errno;
            ::close(fd);
            throw MessageError(QStringLiteral("Cannot write file \"") + QDir::toNativeSeparators(path)
                + QStringLiteral("\". ") + SystemMessage(saved));
        }
        done += n;
    }
    ::close(fd);
}

TSIIWebServiceBase::TSIIWebServiceBase()
    : m_client(std::make_unique<TSoapClient>())
{
    m_client->ServiceName = QStringLiteral("siiService");
    m_client->ExtraCAFile = TTributorSettings::Load().ExtraCAFile;
    // The hooks hold this, so the object must stay at one address. SaveRequestCopy is virtual and
    // resolved at call time, so a derived service's version runs.
    m_client->OnBeforeExecute
        = [this](const QString &method, QByteArray &request) { SaveRequestCopy(method, request); };
    m_client->OnAfterExecute
        = [this](const QString &method, const QByteArray &answer) { SaveResponseCopy(method, answer); };
    m_client->OnBeforePost = [this](TSoapRequest &request) { AttachClientCertificate(request); };
    // 1200000 milliseconds are 20 minutes.
    m_client->SendTimeout = 1200000;
    m_client->ReceiveTimeout = 1200000;
}

TSIIWebServiceBase::~TSIIWebServiceBase()
{
    CloseLog();
    // The password lives for the call only.
    ContrasenyaCertificado.fill(QChar(0));
}

QString TSIIWebServiceBase::LogFileName()
{
    Dl_info info = {};
    QString folder;
    // dladdr reports which loaded module contains the anchor, which gives the library's folder and
    // not the program's. If it fails, the current folder is used.
    if (::dladdr(reinterpret_cast<void *>(&LibraryAnchor), &info) != 0 && info.dli_fname)
        folder = QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
    else
        folder = QDir::currentPath();
    return folder + QStringLiteral("/Tributor.log");
}

void TSIIWebServiceBase::CloseLog()
{
    if (m_logFile) {
        std::fclose(m_logFile);
        m_logFile = nullptr;
    }
}

void TSIIWebServiceBase::SetActiveLog(bool value)
{
    // Setting the same value again does not reopen the file. If opening failed, the flag stays
    // true and Log writes nothing until logging is switched off and on.
    if (value == m_activeLog)
        return;
    CloseLog();
    m_activeLog = value;
    if (!value)
        return;
    // O_APPEND without O_TRUNC keeps the lines of earlier runs.
    const int fd = OpenPrivate(LogFileName(), O_APPEND);
    if (fd >= 0) {
        m_logFile = ::fdopen(fd, "a");
        // After a successful fdopen the stream owns the descriptor and fclose closes it; only on
        // failure must it be closed by hand.
        if (!m_logFile)
            ::close(fd);
    }
}

void TSIIWebServiceBase::Log(const QString &text)
{
    if (!m_activeLog || !m_logFile)
        return;
    const QString line = FormatDateTime(QStringLiteral("ddddd tt"), QDateTime::currentDateTime()) + QStringLiteral("; ")
        + text + u'\n';
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), m_logFile);
    // Flushed line by line, so what was logged is not left in the buffer if the process dies.
    std::fflush(m_logFile);
}

void TSIIWebServiceBase::SaveRequestCopy(const QString &, QByteArray &request)
{
    WritePrivateFile(DebugPath + QStringLiteral("SII_Enviado.xml"), request);
}

void TSIIWebServiceBase::SaveResponseCopy(const QString &, const QByteArray &answer)
{
    // The client calls this before it looks for a fault or a bad status, so rejected calls leave
    // their answer on disk as well.
    WritePrivateFile(DebugPath + QStringLiteral("SII_Recibido.xml"), answer);
}

void TSIIWebServiceBase::AttachClientCertificate(TSoapRequest &request)
{
    // A named file wins over the store. With neither, the request goes on without a certificate
    // and only the log tells.
    if (!FicheroCertificado.isEmpty()) {
        LoadCertificateFromFile(FicheroCertificado, ContrasenyaCertificado, request);
        Log(QStringLiteral("Certificado: ") + FicheroCertificado);
    } else if (FindCertificateInStore(TitularNIF, request)) {
        Log(QStringLiteral("Certificado del almacén para ") + TitularNIF);
    } else {
        Log(QStringLiteral("Sin certificado para ") + TitularNIF);
    }
}

void TSIIWebServiceBase::SelectEndpoint(TSIIEndpoint endpoint, bool modoPruebas)
{
    const TSIIEndpointInfo &info = SIIEndpointInfo(endpoint);
    URL = SIIEndpointURL(endpoint, modoPruebas);
    m_client->URL = URL;
    m_client->PortName = QString::fromLatin1(modoPruebas ? info.testPort : info.productionPort);
    m_modoPruebas = modoPruebas;
}

QByteArray TSIIWebServiceBase::Invoke(const QString &method, const std::function<void(QXmlStreamWriter &)> &writeBody)
{
    const QString folder = QFileInfo(FicheroDataSet).path();
    // "/datos/envio.xml" gives "/datos/"; a bare "envio.xml" gives an empty path, so the copies
    // land in the current folder.
    DebugPath = FicheroDataSet.contains(u'/') ? folder + u'/' : QString();
    // Copied again because URL is public and may have been changed since SelectEndpoint.
    m_client->URL = URL;
    Log(method + QStringLiteral(" -> ") + URL);
    try {
        QByteArray answer = m_client->Invoke(method, writeBody);
        Log(method + QStringLiteral(": respuesta recibida"));
        return answer;
    } catch (const MessageError &e) {
        Log(method + QStringLiteral(": ") + e.message());
        throw;
    }
}

void TSIIWebServiceBaseCobrosPagos::SaveRequestCopy(const QString &method, QByteArray &request)
{
    const QByteArray bare = '<' + FTipo.toUtf8() + '>';
    const QByteArray declared = '<' + FTipo.toUtf8() + " xmlns=\"" + SuministroInformacionNamespace().toUtf8() + "\">";
    QList<QByteArray> lines = request.split('\n');
    // Only the exact opening tag without attributes matches, so closing tags and tags that already
    // carry a namespace stay as they are.
    for (QByteArray &line : lines)
        line.replace(bare, declared);
    request = lines.join('\n');
    // The base runs last so that the saved copy equals what is sent: request is a reference to the
    // client's own buffer.
    TSIIWebServiceBase::SaveRequestCopy(method, request);
}

} // namespace talvo
