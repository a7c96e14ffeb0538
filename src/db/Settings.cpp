/*
 * Each function opens the INI file anew at the path from filePath, reads or writes its keys, and
 * lets the object go, so no state is cached between calls. The three globals are shared state: the
 * folder set by setFolder, the reporter set by the program, and a flag that keeps failures of
 * setUltimo to one notice. Every writer ends in grava, which flushes the file and turns a failed
 * write into a Portuguese message that says what was not kept.
 */
#include "Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace quintara {

namespace {
// Empty until setFolder is called; while empty, filePath falls back to QUINTARA_CONFIG and then to
// the user's configuration folder.
QString g_folder;
std::function<void(const QString&)> g_reporter;
// Set once a failure of setUltimo has been reported, so the later calls of that run stay quiet;
// setErrorReporter clears it.
bool g_ultimoAvisado = false;

// Writes the file out and tells what was lost when it could not be written.
bool grava(QSettings& s, const QString& perdido, bool* jaAvisado = nullptr)
{
    // sync writes the pending values, and status then tells whether the write or the earlier read
    // failed; without a reporter a failure is still returned as false.
    s.sync();
    if (s.status() == QSettings::NoError)
        return true;
    // Only setUltimo passes a flag, so a failure of any other writer is reported every time it
    // happens.
    if (g_reporter && !(jaAvisado && *jaAvisado)) {
        g_reporter(QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\" (%2). %3")
                       .arg(s.fileName(),
                            s.status() == QSettings::AccessError
                                ? QStringLiteral("está protegido contra gravação, o usuário não tem permissão ou o "
                                                 "caminho não é um arquivo")
                                : QStringLiteral("o arquivo existente não pôde ser lido"),
                            perdido));
        if (jaAvisado)
            *jaAvisado = true;
    }
    return false;
}
} // namespace

void Settings::setErrorReporter(std::function<void(const QString&)> reporter)
{
    g_reporter = std::move(reporter);
    // A new reporter is told of the next setUltimo failure even if an earlier reporter was already
    // told.
    g_ultimoAvisado = false;
}

QString Settings::filePath()
{
    QString folder = g_folder;
    if (folder.isEmpty())
        folder = QString::fromLocal8Bit(qgetenv("QUINTARA_CONFIG"));
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Quintara");
    // Creates the folder on each call, so the first write finds it; when it cannot be made, grava
    // reports the failed write.
    QDir().mkpath(folder);
    return folder + QStringLiteral("/QUINTARA.INI");
}

void Settings::setFolder(const QString& folder) { g_folder = folder; }

QString Settings::ultimo(const QString& key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    // A missing key gives an invalid QVariant, which converts to an empty string.
    return s.value(QStringLiteral("Ultimo/") + key).toString();
}

bool Settings::setUltimo(const QString& key, const QString& identificacao)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.setValue(QStringLiteral("Ultimo/") + key, identificacao);
    // Written at every close and post: said once per run, not at each of them.
    return grava(s, QStringLiteral("O último processo usado em cada janela não será lembrado na próxima vez que o "
                                   "Quintara for aberto."),
                 &g_ultimoAvisado);
}

DadosUsuario Settings::dadosUsuario()
{
    QSettings s(filePath(), QSettings::IniFormat);
    // Fields are read from section "Usuario"; a missing one comes back as an empty string.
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

bool Settings::setDadosUsuario(const DadosUsuario& d)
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
    return grava(s, QStringLiteral("A identificação do usuário vale só até o Quintara ser fechado; na próxima vez "
                                   "voltará a anterior."));
}

QVariant Settings::value(const QString& key, const QVariant& defaultValue)
{
    QSettings s(filePath(), QSettings::IniFormat);
    // The key takes the form "Secao/Chave", which QSettings stores as key Chave under section
    // [Secao] of the INI file.
    return s.value(key, defaultValue);
}

bool Settings::setValue(const QString& key, const QVariant& value)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.setValue(key, value);
    return grava(s, QStringLiteral("A configuração \"%1\" não foi guardada.").arg(key));
}

} // namespace quintara
