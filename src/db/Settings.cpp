#include "Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace quintara {

namespace {
QString g_folder;
} // namespace

QString Settings::filePath()
{
    QString folder = g_folder;
    if (folder.isEmpty())
        folder = QString::fromLocal8Bit(qgetenv("QUINTARA_CONFIG"));
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Quintara");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/QUINTARA.INI");
}

void Settings::setFolder(const QString& folder) { g_folder = folder; }

QString Settings::ultimo(const QString& key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    return s.value(QStringLiteral("Ultimo/") + key).toString();
}

void Settings::setUltimo(const QString& key, const QString& identificacao)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.setValue(QStringLiteral("Ultimo/") + key, identificacao);
    s.sync();
}

DadosUsuario Settings::dadosUsuario()
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Usuario"));
    DadosUsuario d;
    d.nome = s.value(QStringLiteral("Nome")).toString();
    d.endereco = s.value(QStringLiteral("Endereco")).toString();
    d.bairro = s.value(QStringLiteral("Bairro")).toString();
    d.cidade = s.value(QStringLiteral("Cidade")).toString();
    d.estado = s.value(QStringLiteral("Estado")).toString();
    d.cep = s.value(QStringLiteral("CEP")).toString();
    d.email = s.value(QStringLiteral("Email")).toString();
    return d;
}

void Settings::setDadosUsuario(const DadosUsuario& d)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Usuario"));
    s.setValue(QStringLiteral("Nome"), d.nome);
    s.setValue(QStringLiteral("Endereco"), d.endereco);
    s.setValue(QStringLiteral("Bairro"), d.bairro);
    s.setValue(QStringLiteral("Cidade"), d.cidade);
    s.setValue(QStringLiteral("Estado"), d.estado);
    s.setValue(QStringLiteral("CEP"), d.cep);
    s.setValue(QStringLiteral("Email"), d.email);
    s.endGroup();
    s.sync();
}

QVariant Settings::value(const QString& key, const QVariant& defaultValue)
{
    QSettings s(filePath(), QSettings::IniFormat);
    return s.value(key, defaultValue);
}

void Settings::setValue(const QString& key, const QVariant& value)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
}

} // namespace quintara
