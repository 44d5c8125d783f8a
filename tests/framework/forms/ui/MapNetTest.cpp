#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include "framework/forms/ui/fwMapNet.h"
#include "framework/util/fwExecut.h"

using namespace talvo;

namespace {

// Records what would have been opened instead of starting a browser.
class RecordingDesktop final : public TfwDesktop {
public:
    RecordingDesktop() { m_previous = SetDesktop(this); }
    ~RecordingDesktop() override { SetDesktop(m_previous); }
    bool OpenUrl(const QUrl &url) override
    {
        opened << url.toString(QUrl::FullyEncoded);
        return true;
    }
    void ShowError(const QString &text) override { errors << text; }
    QStringList opened;
    QStringList errors;

private:
    TfwDesktop *m_previous = nullptr;
};

class MapNet : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_google = MapSearchUrlTemplate(msGoogleMaps);
        m_maporama = MapSearchUrlTemplate(msMaporama);
        SetMapSearchUrlTemplate(msGoogleMaps, QStringLiteral("https://maps.example.es/maps?q=%s"));
        SetMapSearchUrlTemplate(msMaporama, QStringLiteral("http://www.maporama.example/map.asp?%s"));
    }
    void TearDown() override
    {
        SetMapSearchUrlTemplate(msGoogleMaps, m_google);
        SetMapSearchUrlTemplate(msMaporama, m_maporama);
    }
    RecordingDesktop desktop;
    TfrmMapNet form;

private:
    QString m_google;
    QString m_maporama;
};

TEST_F(MapNet, LooksAndChoosesGoogleMapsOnCreation)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Buscar Mapa Población en Internet"));
    EXPECT_EQ(form.rbGoogleMaps->text(), QStringLiteral("Google Maps"));
    EXPECT_EQ(form.rbMaporama->text(), QStringLiteral("Maporama"));
    EXPECT_TRUE(form.rbGoogleMaps->isChecked());
    EXPECT_EQ(form.btnIniciar->text(), QStringLiteral("Buscar"));
    EXPECT_EQ(form.btnCerrar->text(), QStringLiteral("Cerrar"));
    QStringList labels;
    for (auto *label : form.findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Población:")));
    EXPECT_TRUE(labels.contains(QStringLiteral("C. Postal")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Buscar en:")));
}

TEST_F(MapNet, SearchNeedsATown)
{
    EXPECT_FALSE(form.btnIniciar->isEnabled());
    form.edtPostal->setText(QStringLiteral("28801"));
    EXPECT_FALSE(form.btnIniciar->isEnabled()) << "a postal code alone searches nothing";
    form.edtPloblacion->setText(QStringLiteral("   "));
    EXPECT_FALSE(form.btnIniciar->isEnabled());
    form.edtPloblacion->setText(QStringLiteral(" Alcalá "));
    EXPECT_TRUE(form.btnIniciar->isEnabled());
    form.edtPloblacion->clear();
    EXPECT_FALSE(form.btnIniciar->isEnabled());
    form.Search();
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(MapNet, BothServicesOpenTheirAddress)
{
    form.edtPloblacion->setText(QStringLiteral("Alcalá de Henares"));
    form.edtPostal->setText(QStringLiteral("28801"));
    form.btnIniciar->click();
    form.rbMaporama->setChecked(true);
    form.edtPloblacion->setText(QStringLiteral("A&B"));
    form.edtPostal->setText(QStringLiteral("08001"));
    form.btnIniciar->click();
    EXPECT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(desktop.opened,
        (QStringList {QStringLiteral("https://maps.example.es/maps?q=28801%2C%20Alcal%C3%A1%20de%20Henares"),
            QStringLiteral("http://www.maporama.example/map.asp?&CITYNAME=A%26B&ZIPCODE=08001")}));
}

} // namespace
