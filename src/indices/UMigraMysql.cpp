#include "UMigraMysql.h"

#include "core/Formato.h"
#include "db/Database.h"
#include "db/Settings.h"
#include "frame/MenuRegistry.h"
#include "ui/BusyGuard.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <cmath>

namespace quintara {

namespace {

struct LinhaIndice {
    int tabela = 0;
    QDate data;
    QVariant percentual;   // text with four decimals, or null
};

// A float value taken to four decimals as a currency amount, written out exactly ("-12.3456").
QString quatroDecimais(double v)
{
    // Beyond what ten-thousandths can count exactly no currency field holds it either: the server's column
    // decides (and refuses it), never an overflow here.
    if (!std::isfinite(v) || std::fabs(v) >= 9.0e14)
        return QString::number(v, 'f', 4);
    const long long dezMilesimos = std::llround(static_cast<long double>(v) * 10000.0L);
    const unsigned long long a = static_cast<unsigned long long>(dezMilesimos < 0 ? -dezMilesimos : dezMilesimos);
    return QStringLiteral("%1%2.%3")
        .arg(dezMilesimos < 0 ? QStringLiteral("-") : QString())
        .arg(a / 10000)
        .arg(a % 10000, 4, 10, QLatin1Char('0'));
}

bool leIndicesLocais(QVector<LinhaIndice>* linhas, QString* erro)
{
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Tabela, DataTabela, Percentual FROM INDICE ORDER BY Tabela, DataTabela"))) {
        *erro = QStringLiteral("Não Foi Possível abrir a tabela \"INDICE\"");
        return false;
    }
    while (q.next()) {
        LinhaIndice l;
        l.tabela = q.value(0).toInt();
        l.data = QDate::fromString(q.value(1).toString(), Qt::ISODate);
        if (!q.value(2).isNull())
            l.percentual = quatroDecimais(q.value(2).toDouble());
        linhas->append(l);
    }
    return true;
}

QString textoErro(const QSqlError& e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

// The connection lives only while the copy runs; its name is unique so two copies never share one.
class ConexaoTemporaria {
public:
    ConexaoTemporaria()
    {
        static int contador = 0;
        m_nome = QStringLiteral("MigraMysql%1").arg(++contador);
    }
    ~ConexaoTemporaria()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nome, false);
            if (db.isValid()) {
                db.close();
                db.setPassword(QString());
            }
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    QSqlDatabase cria() { return QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_nome); }

private:
    QString m_nome;
};

bool temTabela(const QSqlDatabase& db, const QString& nome)
{
    for (const QString& t : db.tables())
        if (t.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

ConexaoMysql ConexaoMysql::dasConfiguracoes()
{
    ConexaoMysql c;
    c.servidor = Settings::value(QStringLiteral("MySQL/Host"), c.servidor).toString();
    bool ok = false;
    const int porta = Settings::value(QStringLiteral("MySQL/Porta"), c.porta).toInt(&ok);
    if (ok && porta > 0 && porta < 65536)
        c.porta = porta;
    c.usuario = Settings::value(QStringLiteral("MySQL/Usuario"), c.usuario).toString();
    c.banco = Settings::value(QStringLiteral("MySQL/Banco"), c.banco).toString();
    return c;
}

std::optional<QString> SenhaMysql(const ConexaoMysql& conexao)
{
    if (qEnvironmentVariableIsSet(VariavelSenhaMysql))
        return qEnvironmentVariable(VariavelSenhaMysql);
    return Dialogs::instance().inputPassword(
        QStringLiteral("Migrar índices"),
        QStringLiteral("Senha do usuário %1 no servidor MySQL %2:").arg(conexao.usuario, conexao.servidor));
}

ResultadoMigracao MigraIndices(const ConexaoMysql& conexao, const QString& senha)
{
    ResultadoMigracao r;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"))) {
        r.erro = QStringLiteral("Não foi possível usar o MySQL: o driver QMYSQL do Qt não está instalado.");
        return r;
    }
    QVector<LinhaIndice> linhas;
    if (!leIndicesLocais(&linhas, &r.erro))
        return r;

    ConexaoTemporaria temporaria;
    QSqlDatabase db = temporaria.cria();
    db.setHostName(conexao.servidor);
    db.setPort(conexao.porta);
    db.setUserName(conexao.usuario);
    db.setDatabaseName(conexao.banco);
    db.setPassword(senha);
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10"));
    if (!db.open()) {
        // The driver's text names the user and the server, never the password.
        r.erro = QStringLiteral("Não foi possível conectar ao banco \"%1\" do servidor MySQL %2:%3.\n%4")
                     .arg(conexao.banco, conexao.servidor)
                     .arg(conexao.porta)
                     .arg(textoErro(db.lastError()));
        return r;
    }
    for (const QString& tabela : {QStringLiteral("indice"), QStringLiteral("tabela")}) {
        if (!temTabela(db, tabela)) {
            r.erro = QStringLiteral("A tabela \"%1\" não existe no banco \"%2\" do servidor MySQL.").arg(tabela, conexao.banco);
            return r;
        }
    }

    if (!db.transaction()) {
        r.erro = QStringLiteral("O servidor MySQL não iniciou a cópia: %1").arg(textoErro(db.lastError()));
        return r;
    }
    const QString desfeita = QStringLiteral("\nNenhum registro foi copiado.");
    {
        QSqlQuery insere(db);
        if (!insere.prepare(QStringLiteral("INSERT INTO indice (TABELA, DATATABELA, PERCENTUAL) VALUES (?, ?, ?)"))) {
            r.erro = QStringLiteral("O servidor MySQL recusou a gravação na tabela \"indice\": %1").arg(textoErro(insere.lastError())) +
                     desfeita;
            insere.finish();
            db.rollback();
            return r;
        }
        for (const LinhaIndice& l : linhas) {
            insere.bindValue(0, l.tabela);
            insere.bindValue(1, l.data);
            insere.bindValue(2, l.percentual.isNull() ? QVariant(QMetaType::fromType<QString>()) : l.percentual);
            if (!insere.exec()) {
                r.erro = QStringLiteral("O servidor MySQL recusou o índice da tabela %1 de %2: %3")
                             .arg(l.tabela)
                             .arg(l.data.isValid() ? DateToStr(l.data) : QStringLiteral("(sem data)"), textoErro(insere.lastError())) +
                         desfeita;
                insere.finish();
                db.rollback();
                return r;
            }
        }
    }
    if (!db.commit()) {
        r.erro = QStringLiteral("O servidor MySQL não confirmou a cópia: %1").arg(textoErro(db.lastError())) + desfeita;
        db.rollback();
        return r;
    }
    r.ok = true;
    r.registros = int(linhas.size());
    return r;
}

TForm2::TForm2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    m_migrar = new QPushButton(QStringLiteral("Migrar"), this);
    m_migrar->setObjectName(QStringLiteral("ButtonMigrar"));
    m_situacao = new QLabel(this);
    m_situacao->setObjectName(QStringLiteral("LabelSituacao"));
    m_situacao->setWordWrap(true);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_migrar, 0, Qt::AlignLeft);
    lay->addWidget(m_situacao);
    lay->addStretch();
    resize(480, 276);
    connect(m_migrar, &QPushButton::clicked, this, &TForm2::migrar);
}

void TForm2::migrar()
{
    const ConexaoMysql conexao = ConexaoMysql::dasConfiguracoes();
    const std::optional<QString> senha = SenhaMysql(conexao);
    if (!senha)
        return;
    m_situacao->clear();
    {
        BusyGuard busy(this);
        m_resultado = MigraIndices(conexao, *senha);
    }
    if (!m_resultado.ok) {
        m_situacao->setText(QStringLiteral("Cópia não realizada."));
        Dialogs::instance().message(m_resultado.erro, MsgIcon::Error);
        return;
    }
    m_situacao->setText(QStringLiteral("%1 registros copiados para o banco \"%2\".").arg(m_resultado.registros).arg(conexao.banco));
}

void registraMigraMysql()
{
    MenuRegistry::registerModal(QStringLiteral("#MigraMysql"), [] {
        TForm2 janela(QApplication::activeWindow());
        janela.exec();
    });
}

} // namespace quintara
