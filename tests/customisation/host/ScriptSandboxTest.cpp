/*
 * Runs scripts in the script host and checks what they can reach: files, the program's registry
 * store, dialogs and mail. Most tests pass the text of a script to RunScript, which makes a new
 * host for it, and then compare the lines written and the error messages. Files are kept in a
 * temporary folder for each test. The asks, the registry's storage file, the settings path and the
 * environment variables belong to the whole process, so what a test replaces has to be put back
 * before the next one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "customisation/host/CustomisationServices.h"
#include "customisation/host/uScriptCompiler.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwUtils.h"
#include "platform/sql/LocalServer.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SharedSecretKey.h"
#include "tests/customisation/host/HostTestSupport.h"

using namespace talvo;
using talvo::test::RunScript;

namespace {

// googletest makes a new fixture object for each test, so m_dir is a new folder each time and is
// removed, with its files, when the test ends.
class ScriptSandbox : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitFrameworkSettings(); }
    // The windows' asks, as the program installs them.
    void SetUp() override
    {
        CustomisationServices::Replace(
            &TCustomisationServices::scriptHost, {.ask = WindowAsk(), .askFile = WindowAskFile()}, "test");
    }
    // The slot outlives the test, so an empty value takes the asks out again.
    void TearDown() override { CustomisationServices::Replace(&TCustomisationServices::scriptHost, {}, "test"); }
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ScriptSandbox, EveryFileAccessPassesTheGate)
{
    // Both objects install themselves on construction and go on destruction, so they must live
    // until the script has run. The desktop keeps SendEMail from starting a real mail program.
    test::RecordingGate gate;
    test::RecordingDesktop desktop;
    TfwScriptedMessages boxes;
    // Answers are used in order: the file is for OpenDialog and the folder for SelectFolder, as
    // the script calls them.
    boxes.answer({TfwScriptedMessages::file(path("e.txt")), TfwScriptedMessages::file(m_dir.path())});
    // The only placeholder is the folder, held in Dir. The order of the statements fixes the order
    // of the gate's list below, so a change here needs the same change there.
    const QString script
        = QStringLiteral("const Dir = '%1/';\n"
                         "var t: TTextFile; s: TStringList; m: TMemoryStream; i: TIniFile; mi: TMemIniFile;\n"
                         "begin\n"
                         "  t := TTextFile.Create(Self);\n"
                         "  t.FileName := Dir + 'a.txt';\n"
                         "  t.Mode := fmOutput;\n"
                         "  t.Open;\n"
                         "  t.TextLine := 'uno'; t.Post;\n"
                         "  t.TextLine := 'dos'; t.Post;\n"
                         "  t.Close;\n"
                         "  t.Mode := fmAppend;\n"
                         "  t.Open;\n"
                         "  t.Append; t.TextLine := 'tres'; t.Post;\n"
                         "  t.Close;\n"
                         "  if t.Exists then WriteLn(IntToStr(t.GetSize));\n"
                         "  t.Mode := fmInput;\n"
                         "  t.Open;\n"
                         "  t.Next;\n"
                         "  WriteLn(t.TextLine);\n"
                         "  t.First;\n"
                         "  WriteLn(t.TextLine);\n"
                         "  t.Close;\n"
                         "  s := TStringList.Create;\n"
                         "  s.Add('línea');\n"
                         "  s.SaveToFile(Dir + 'b.txt');\n"
                         "  s.LoadFromFile(Dir + 'b.txt');\n"
                         "  WriteLn(s.Text);\n"
                         "  m := TMemoryStream.Create;\n"
                         "  m.LoadFromFile(Dir + 'a.txt');\n"
                         "  m.SaveToFile(Dir + 'c.bin');\n"
                         "  WriteLn(IntToStr(m.Size));\n"
                         "  i := TIniFile.Create(Dir + 'd.ini');\n"
                         "  i.WriteString('General', 'Nombre', 'Ruiz');\n"
                         "  WriteLn(i.ReadString('general', 'NOMBRE', '?'));\n"
                         "  mi := TMemIniFile.Create(Dir + 'd.ini');\n"
                         "  mi.WriteInteger('General', 'Copias', 2);\n"
                         "  mi.UpdateFile;\n"
                         "  WriteLn(IntToStr(mi.ReadInteger('General', 'Copias', 0)));\n"
                         "  WriteLn(OpenDialog('Abrir', ''));\n"
                         "  WriteLn(SelectFolder('Carpeta', Dir));\n"
                         "  SendEMail('a@b.es', '', 'Asunto', 'Texto', Dir + 'a.txt');\n"
                         "end.")
              .arg(m_dir.path());
    const auto out = RunScript(script);
    ASSERT_TRUE(out.ok) << out.messages.join('\n').toStdString();
    // The text file holds uno, dos and tres, each with CR LF: 5 + 5 + 6 = 16 bytes, the size given
    // both by GetSize and by the memory stream. Open stands on the first line, so Next gives dos
    // and First goes back to uno. Only six lines are compared; the number of copies and the chosen
    // paths that follow are covered by the checks below.
    EXPECT_EQ(out.lines.mid(0, 6), (QStringList {"16", "dos", "uno", "línea\r\n", "16", "Ruiz"}));
    // The whole list is compared, so an access that skips the gate fails the test just as an extra
    // one does. Exists and GetSize each count as a query, and a.txt is read twice before b.txt
    // because moving in the open file asks again. TMemIniFile adds one read and one write for
    // d.ini: WriteInteger stays in memory until UpdateFile.
    EXPECT_EQ(gate.seen,
        (QStringList {"escritura a.txt", "añadir a.txt", "consulta a.txt", "consulta a.txt", "lectura a.txt",
            "lectura a.txt", "escritura b.txt", "lectura b.txt", "lectura a.txt", "escritura c.bin", "lectura d.ini",
            "escritura d.ini", "lectura d.ini", "lectura d.ini", "escritura d.ini", "selección e.txt",
            "selección " + test::RecordingGate::QFileInfoName(m_dir.path()), "adjunto a.txt"}));
    // Nombre must survive the second object's UpdateFile, which writes the whole file from memory.
    // Names keep the case they were written in, though the script found the value as 'general' and
    // 'NOMBRE'.
    QFile ini(path("d.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), QByteArray("[General]\r\nNombre=Ruiz\r\nCopias=2\r\n\r\n"));
    ASSERT_EQ(desktop.started.size(), 1);
}

TEST_F(ScriptSandbox, TheGateKeepsScriptsAwayFromSystemFiles)
{
    // The link has a harmless name in the test's own folder, so only its target can give the
    // reason to refuse it.
    ASSERT_TRUE(QFile::link("/proc/self/environ", path("entorno.txt")));
    const auto linked
        = RunScript(QStringLiteral("var s: TStringList; begin s := TStringList.Create; s.LoadFromFile('%1'); end.")
                        .arg(path("entorno.txt")));
    EXPECT_FALSE(linked.ok);
    EXPECT_TRUE(linked.messages.value(0).contains("Acceso no permitido")) << linked.messages.value(0).toStdString();
    // The third path starts in /sys but leads to /proc once '..' is resolved. The empty name is an
    // error too, though not necessarily a refusal, so this loop asks only for one runtime error
    // and not for its wording.
    for (const char *statement : {"s.LoadFromFile('/proc/self/environ')", "s.SaveToFile('/dev/null')",
             "s.LoadFromFile('/sys/../proc/self/maps')", "s.LoadFromFile('')"}) {
        const auto out = RunScript(QStringLiteral("var s: TStringList; begin s := TStringList.Create; %1; end.")
                                       .arg(QLatin1String(statement)));
        EXPECT_FALSE(out.ok) << statement;
        // This has to stop the test when it fails, because first() on an empty list is not
        // allowed.
        ASSERT_EQ(out.messages.size(), 1) << statement;
        EXPECT_TRUE(out.messages.first().startsWith("[Error de ejecución]")) << statement;
    }
}

// The program's own files in a place of the test's: its settings and key,
// the tax library's settings, the system-wide settings and the embedded
// server's folder, where the program computes them.
class ProgramFilesGate : public ScriptSandbox {
protected:
    // Everything that is replaced is saved before the first ASSERT, so TearDown, which googletest
    // runs even after a failed SetUp, has the right values to put back.
    void SetUp() override
    {
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        m_previousData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
        // QSettings can set this path but has no call to read it. It is worked out from the shared
        // file, which lies in an organisation folder under it: /x/Org/App.ini gives /x. It must be
        // taken before setPath changes the answer.
        m_systemPath = QFileInfo(QFileInfo(SharedSecretSettingsFile()).absolutePath()).absolutePath();
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, path("etc"));
        TfwApplicationRegistry::SetStorageFile(path("config/TALVO/TALVOSQL.ini"));
        // These names are asked for only after the folders above have been replaced, because the
        // loop overwrites each file. Asked for earlier, they could name the real settings and key
        // of whoever runs the test.
        const QStringList files {TfwApplicationRegistry::StorageFile(), InstallationSecretKeyFile(),
            path("config/TALVO/Tributor.ini"), SharedSecretSettingsFile(),
            sql::LocalServer::defaultBaseDir() + QStringLiteral("/postgresql.conf")};
        // The files have to exist with some text in them: a missing file would make a script fail
        // without the gate, and a read that got through would show its contents.
        for (const QString &file : files) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("secreto\n");
        }
        ASSERT_TRUE(QDir().mkpath(sql::LocalServer::defaultBaseDir() + QStringLiteral("/base")));
    }
    void TearDown() override
    {
        TfwApplicationRegistry::SetStorageFile(QString());
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_systemPath);
        restore("XDG_CONFIG_HOME", m_previousConfig);
        restore("XDG_DATA_HOME", m_previousData);
    }
    // qgetenv gives an empty value for a variable that was not set, so empty means remove it.
    // Setting it to an empty text instead would leave a variable that was not there before.
    static void restore(const char *name, const QByteArray &value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray m_previousConfig;
    QByteArray m_previousData;
    QString m_systemPath;
};

TEST_F(ProgramFilesGate, RefusesTheProgramsSettingsKeysAndServerFiles)
{
    const QString server = sql::LocalServer::defaultBaseDir();
    // A link to the key, a folder link to the server's data from which ".."
    // leads to its settings (the text alone would stay in the test's
    // folder), and a link to a key file a write would create.
    ASSERT_TRUE(QFile::link(InstallationSecretKeyFile(), path("clave.txt")));
    // On disk, datos/../postgresql.conf goes through the link to the base folder and then up to
    // the server's folder. Shortened as text, it would be postgresql.conf beside the link, which
    // is not a file of the server.
    ASSERT_TRUE(QFile::link(server + QStringLiteral("/base"), path("datos")));
    ASSERT_TRUE(QFile::link(path("config/TALVO/nueva.key"), path("nueva.txt")));
    // Each statement is put into the same small script, followed by a WriteLn of the list, so a
    // read that got through would leave a line in the output.
    const struct {
        QString statement;
        const char *what;
    } cases[] = {
        {"s.LoadFromFile('" + TfwApplicationRegistry::StorageFile() + "')", "settings file"},
        {"s.LoadFromFile('" + InstallationSecretKeyFile() + "')", "key file"},
        {"s.LoadFromFile('" + path("config/TALVO/Tributor.ini") + "')", "tax library settings"},
        {"s.LoadFromFile('" + SharedSecretSettingsFile() + "')", "system-wide settings"},
        {"s.LoadFromFile('" + server + "/postgresql.conf')", "a file in the server's folder"},
        {"s.SaveToFile('" + server + "/base/nuevo')", "a new file in the server's folder"},
        {"s.LoadFromFile('" + path("clave.txt") + "')", "a link to the key"},
        {"s.LoadFromFile('" + path("datos/../postgresql.conf") + "')", "'..' after a folder link"},
        {"s.LoadFromFile('" + path("config/TALVO/falta/../TALVOSQL.key") + "')", "'..' after a missing folder"},
        {"s.SaveToFile('" + path("nueva.txt") + "')", "a link to a file yet to be made"},
    };
    for (const auto &c : cases) {
        const auto out
            = RunScript(QStringLiteral("var s: TStringList; begin s := TStringList.Create; %1; WriteLn(s.Text); end.")
                            .arg(c.statement));
        EXPECT_FALSE(out.ok) << c.what;
        EXPECT_TRUE(out.lines.isEmpty()) << c.what;
        // The wording matters here: a file that cannot be found or opened would fail as well, but
        // with another message.
        EXPECT_TRUE(out.messages.value(0).contains("Acceso no permitido"))
            << c.what << ": " << out.messages.value(0).toStdString();
    }
    // Opening a file for writing creates it, so the refusal has to come before the open. The first
    // of these would have been made through the dangling link nueva.txt.
    EXPECT_FALSE(QFileInfo::exists(path("config/TALVO/nueva.key")));
    EXPECT_FALSE(QFileInfo::exists(server + QStringLiteral("/base/nuevo")));
    // Beside them, the script's own files are its own.
    const auto own = RunScript(
        QStringLiteral("var s: TStringList; begin s := TStringList.Create; s.Add('propio'); s.SaveToFile('%1');"
                       " s.LoadFromFile('%1'); WriteLn(s[0]); end.")
            .arg(path("propio.txt")));
    // This file lies in the same folder as the refused links, which shows that the target decides
    // and not the folder.
    EXPECT_TRUE(own.ok) << own.messages.join('\n').toStdString();
    EXPECT_EQ(own.lines, QStringList {"propio"});
}

TEST_F(ScriptSandbox, TextFileErrorsAreScriptExceptions)
{
    // For a missing file GetSize gives 0 without an error, while Open raises ETextFileError, which
    // the script can catch by its class. The file has no owner, so the script frees it itself in
    // the finally.
    const auto out = RunScript(QStringLiteral("var t: TTextFile;\n"
                                              "begin\n"
                                              "  t := TTextFile.Create(nil);\n"
                                              "  try\n"
                                              "    t.FileName := '%1';\n"
                                              "    WriteLn(IntToStr(t.GetSize));\n"
                                              "    try\n"
                                              "      t.Open;\n"
                                              "    except\n"
                                              "      on E: ETextFileError do WriteLn('no existe');\n"
                                              "    end;\n"
                                              "  finally\n"
                                              "    t.Free;\n"
                                              "  end;\n"
                                              "  WriteLn(FILE_NOT_OPEN);\n"
                                              "end.")
                                   .arg(path("falta.txt")));
    ASSERT_TRUE(out.ok) << out.messages.join('\n').toStdString();
    EXPECT_EQ(out.lines, (QStringList {"0", "no existe", "File not Open"}));
}

TEST_F(ScriptSandbox, RegistryOnTheProgramsStore)
{
    // The script's registry works on the program's own store, which is a file here, so it is
    // pointed at the test's folder before the script runs.
    TfwApplicationRegistry::SetStorageFile(path("registro.ini"));
    const auto out = RunScript("var r: TRegistry;\n"
                               "begin\n"
                               "  r := TRegistry.Create;\n"
                               "  try\n"
                               "    r.RootKey := HKEY_CURRENT_USER;\n"
                               "    if r.OpenKey('\\Software\\TALVO\\Scripts', True) then begin\n"
                               "      r.WriteString('Ultimo', 'P0001');\n"
                               "      r.WriteInteger('Veces', 3);\n"
                               "      WriteLn(r.ReadString('Ultimo') + ' ' + IntToStr(r.ReadInteger('Veces')));\n"
                               "      WriteLn(BoolToStr(r.ValueExists('Otro'), True));\n"
                               "      r.ReadInteger('Otro');\n"
                               "    end;\n"
                               "  finally\n"
                               "    r.Free;\n"
                               "  end;\n"
                               "end.");
    TfwApplicationRegistry::SetStorageFile(QString());
    // ValueExists only answers False for 'Otro', but ReadInteger on it raises and ends the run.
    // The two lines written before the error are kept.
    EXPECT_FALSE(out.ok) << "reading a missing integer is an error";
    EXPECT_EQ(out.lines, (QStringList {"P0001 3", "False"}));
    TfwApplicationRegistry::SetStorageFile(path("registro.ini"));
    // The program's class reads the value under the same key without the root, so script and
    // program share one store.
    EXPECT_EQ(TfwApplicationRegistry("\\Software\\TALVO\\Scripts").ReadString("Ultimo", ""), "P0001");
    TfwApplicationRegistry::SetStorageFile(QString());
}

TEST_F(ScriptSandbox, TheProgramsSecretsStayOutOfReach)
{
    TfwApplicationRegistry::SetStorageFile(path("registro.ini"));
    // The program's own class writes the secrets without being refused: the limit applies to
    // scripts only.
    TfwApplicationRegistry("\\Security").WriteString("RegistryPasswordKeyText", "clave");
    TfwApplicationRegistry("\\Software\\TALVO\\TALVOSQL\\DB_TALVO").WriteString("DefaultDBPassword", "secreto");
    // The secrets are tried by direct reads, by a write and through the ini class. The write opens
    // only '\\Software\\TALVO' and puts the rest of the path in the value's name, so the key and
    // the name have to be judged together.
    const char *scripts[] = {
        "var r: TRegistry; begin r := TRegistry.Create; r.OpenKey('\\Security', False);"
        " WriteLn(r.ReadString('RegistryPasswordKeyText')); end.",
        "var r: TRegistry; begin r := TRegistry.Create; r.OpenKey('\\Software\\TALVO\\TALVOSQL\\DB_TALVO', False);"
        " WriteLn(r.ReadString('DefaultDBPassword')); end.",
        "var r: TRegistry; begin r := TRegistry.Create; r.OpenKey('\\Software\\TALVO', False);"
        " r.WriteString('TALVOSQL\\DB_TALVO\\DefaultDBPassword', 'otro'); end.",
        "var i: TRegistryIniFile; begin i := TRegistryIniFile.Create('\\Software\\TALVO\\TALVOSQL');"
        " WriteLn(i.ReadString('DB_TALVO', 'DefaultDBPassword', '')); end.",
    };
    for (const char *script : scripts) {
        const auto out = RunScript(QString::fromUtf8(script));
        EXPECT_FALSE(out.ok) << script;
        // No output is allowed either: an empty line would mean that the read had gone on with a
        // default instead of being stopped.
        EXPECT_TRUE(out.lines.isEmpty()) << script;
        EXPECT_TRUE(out.messages.value(0).contains("Acceso no permitido")) << out.messages.value(0).toStdString();
    }
    // The write of 'otro' must have been stopped before it reached the store, so the old password
    // is still there.
    EXPECT_EQ(
        TfwApplicationRegistry("\\Software\\TALVO\\TALVOSQL\\DB_TALVO").ReadString("DefaultDBPassword", ""), "secreto");
    TfwApplicationRegistry::SetStorageFile(QString());
}

TEST_F(ScriptSandbox, TextFilesLeftOpenAreClosedWithTheirOwner)
{
    // The text in brackets tells a file that was never made from one that is empty because its
    // lines were not written out.
    auto contents = [this](const char *name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ninguno)");
    };
    // The script neither closes nor frees the file, so its line reaches the disk only if the host
    // closes it. The first placeholder is the owner and the second the path.
    const QString script = QStringLiteral("var t: TTextFile;\n"
                                          "begin\n"
                                          "  t := TTextFile.Create(%1);\n"
                                          "  t.FileName := '%2';\n"
                                          "  t.Mode := fmOutput;\n"
                                          "  t.Open;\n"
                                          "  t.TextLine := 'pendiente';\n"
                                          "  t.Post;\n"
                                          "end.");
    {
        // The host is made here and not by RunScript, because the moment it is destroyed is part
        // of the test.
        TScriptCompiler host {SessionIdentity()};
        host.Script = script.arg("nil", path("sin_dueno.txt"));
        ASSERT_TRUE(host.Run(true)) << host.Messages.join('\n').toStdString();
        // Nobody owns it: it goes when the run ends.
        EXPECT_EQ(contents("sin_dueno.txt"), "pendiente\r\n");
        // With Self the host owns the file, which may stay open after the run.
        host.Script = script.arg("Self", path("del_host.txt"));
        ASSERT_TRUE(host.Run(true)) << host.Messages.join('\n').toStdString();
    }
    // Read after the block, when the host is gone and has taken the file it owned with it, so the
    // pending line must have been written.
    EXPECT_EQ(contents("del_host.txt"), "pendiente\r\n");
}
