// Test helper: opens a data folder the way the program starts, says what happened on its standard output
// ("ABERTO", "AVISO <text>", "ERRO <text>") and, when opened, keeps the folder until its standard input closes.
#include "db/Database.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    quintara::Database::setDataFolder(QString::fromLocal8Bit(argv[1]));
    QTextStream out(stdout);
    QString erro;
    if (!quintara::Database::open(&erro)) {
        out << "ERRO " << erro << Qt::endl;
        return 1;
    }
    if (!quintara::Database::avisoAbertura().isEmpty())
        out << "AVISO " << quintara::Database::avisoAbertura().replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
    QSqlQuery q(quintara::Database::connection());
    const bool tabelas = q.exec(QStringLiteral("SELECT COUNT(*) FROM TABELA")) && q.next() && q.value(0).toInt() > 0;
    out << (tabelas ? "ABERTO" : "ERRO sem tabelas") << Qt::endl;
    std::string linha;
    std::getline(std::cin, linha);
    return tabelas ? 0 : 1;
}
