// Test helper: opens a data folder the way the program starts, says what happened on its standard output
// ("ABERTO", "AVISO <text>", "ERRO <text>") and, when opened, keeps the folder until its standard input closes.
// With "--retorna <zip> <step>" it returns that backup instead and dies on the spot (no clean-up of any kind) when
// the exchange reaches the step; with "--copia <zip> <step>" it makes a backup and dies the same way at that step;
// with "--repara <step>" it rebuilds the database (opened as a large one is, with what is cheap to read only) and dies
// at that step ("copia": while the rows are copied).
#include "db/Database.h"
#include "db/ReparoBanco.h"
#include "db/TrocaDados.h"
#include "manutencao/CopiaSeguranca.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

// A step hook that ends the program on the spot, with no clean-up of any kind, when the work reaches `passo`.
static std::function<bool(const QString&)> morreEm(const char* passo)
{
    return [passo = QString::fromLocal8Bit(passo)](const QString& p) {
        if (p == passo)
            ::_exit(9);
        return true;
    };
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    quintara::Database::setDataFolder(QString::fromLocal8Bit(argv[1]));
    QTextStream out(stdout);
    QString erro;
    if (argc >= 4 && QString::fromLocal8Bit(argv[2]) == QLatin1String("--repara")) {
        quintara::Database::limiteExameInteiro() = 0;
        if (!quintara::Database::open(&erro)) {
            out << "ERRO " << erro << Qt::endl;
            return 1;
        }
        quintara::ReparoBanco::pontoDeParada() = morreEm(argv[3]);
        const bool naCopia = QString::fromLocal8Bit(argv[3]) == QLatin1String("copia");
        const auto r = quintara::ReparoBanco::reconstroi([naCopia] {
            if (naCopia)
                ::_exit(9);
        });
        out << (r.feito ? QStringLiteral("REPARADO") : QStringLiteral("ERRO ") + r.erro) << Qt::endl;
        return 3;
    }
    if (!quintara::Database::open(&erro)) {
        // With QUINTARA_TOMA_TRAVA=1 a lock that no program here holds is taken over, as a "Sim" to the question.
        const auto trava = quintara::Database::travaAlheia();
        if (!trava || qgetenv("QUINTARA_TOMA_TRAVA") != "1" || !quintara::Database::tomaTravaAlheia(&erro) ||
            !quintara::Database::open(&erro)) {
            out << "ERRO " << erro << Qt::endl;
            return 1;
        }
        out << "TOMADA " << trava->explicacao() << Qt::endl;
    }
    if (!quintara::Database::avisoAbertura().isEmpty())
        out << "AVISO " << quintara::Database::avisoAbertura().replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
    if (argc >= 5 && QString::fromLocal8Bit(argv[2]) == QLatin1String("--retorna")) {
        quintara::TrocaDados::pontoDeParada() = morreEm(argv[4]);
        quintara::CopiaSeguranca::pontoDeParada() = morreEm(argv[4]);
        QString erro;
        const auto r = quintara::CopiaSeguranca::retorna(QString::fromLocal8Bit(argv[3]), &erro);
        out << (r == quintara::CopiaSeguranca::Retorno::Sucesso ? QStringLiteral("RETORNADO") : QStringLiteral("ERRO ") + erro)
            << Qt::endl;
        return 3;
    }
    if (argc >= 5 && QString::fromLocal8Bit(argv[2]) == QLatin1String("--copia")) {
        quintara::CopiaSeguranca::pontoDeParada() = morreEm(argv[4]);
        QString erro;
        const bool ok = quintara::CopiaSeguranca::efetua(QString::fromLocal8Bit(argv[3]), &erro);
        out << (ok ? QStringLiteral("COPIADO") : QStringLiteral("ERRO ") + erro) << Qt::endl;
        return 3;
    }
    QSqlQuery q(quintara::Database::connection());
    const bool tabelas = q.exec(QStringLiteral("SELECT COUNT(*) FROM TABELA")) && q.next() && q.value(0).toInt() > 0;
    out << (tabelas ? "ABERTO" : "ERRO sem tabelas") << Qt::endl;
    std::string linha;
    std::getline(std::cin, linha);
    return tabelas ? 0 : 1;
}
