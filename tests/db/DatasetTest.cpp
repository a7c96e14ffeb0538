#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <cmath>
#include <limits>
#include <memory>

using namespace quintara;

namespace {
struct Errors {
    QStringList list;
    Errors() { Dataset::setErrorReporter([this](const QString& m) { list << m; }); }
    ~Errors() { Dataset::setErrorReporter(nullptr); }
};

void addCase(Dataset& p, const QString& id, const QString& requerente)
{
    p.append();
    p.setValue("Identificacao", id);
    p.setValue("Requerente", requerente);
    ASSERT_TRUE(p.post()) << p.lastError().toStdString();
}
} // namespace

TEST(Dataset, StatesPostCancelAndImplicitEdit)
{
    testsupport::freshDatabase();
    Errors errors;
    Dataset p("PROCESSO");
    ASSERT_TRUE(p.open());
    EXPECT_EQ(p.state(), Dataset::Browse);
    EXPECT_TRUE(p.isEmpty());
    QSignalSpy states(&p, &Dataset::stateChanged);

    p.append();
    EXPECT_EQ(p.state(), Dataset::Insert);
    p.setValue("Identificacao", "B-2");
    ASSERT_TRUE(p.post());
    EXPECT_EQ(p.state(), Dataset::Browse);
    EXPECT_EQ(p.recordCount(), 1);
    EXPECT_GE(states.count(), 2);

    // Typing into a browsing record starts the edit.
    p.setValue("Secretaria", "1ª Vara");
    EXPECT_EQ(p.state(), Dataset::Edit);
    p.cancel();
    EXPECT_EQ(p.asString("Secretaria"), QString());
    p.setValue("Secretaria", "2ª Vara");
    ASSERT_TRUE(p.post());
    EXPECT_EQ(p.asString("Secretaria"), "2ª Vara");

    // Required and width errors keep the record in edit state with a message.
    p.append();
    EXPECT_FALSE(p.post());
    EXPECT_EQ(p.state(), Dataset::Insert);
    EXPECT_TRUE(errors.list.last().contains("Identificacao"));
    EXPECT_FALSE(p.setValue("Identificacao", QString(31, 'x')));
    EXPECT_TRUE(errors.list.last().contains("30"));
    p.setValue("Identificacao", "B-2");
    EXPECT_FALSE(p.post());
    EXPECT_TRUE(errors.list.last().contains("duplicado"));
    p.cancel();
    EXPECT_EQ(p.recordCount(), 1);

    ASSERT_TRUE(p.deleteRecord());
    EXPECT_TRUE(p.isEmpty());
}

TEST(Dataset, OrdersNavigationAndNearestSearchFoldAccents)
{
    testsupport::freshDatabase();
    Dataset p("PROCESSO");
    ASSERT_TRUE(p.open());
    addCase(p, "003", "Érica Souza");
    addCase(p, "001", "joão Silva");
    addCase(p, "002", "Ana Lima");
    addCase(p, "010", "ÁLVARO Dias");

    p.first();
    EXPECT_EQ(p.asString("Identificacao"), "001");
    p.next();
    EXPECT_EQ(p.asString("Identificacao"), "002");
    p.last();
    EXPECT_EQ(p.asString("Identificacao"), "010");
    p.next();
    EXPECT_TRUE(p.eof());
    p.first();
    p.prior();
    EXPECT_TRUE(p.bof());

    p.setIndexName("ChaveRequerente");
    QStringList order;
    for (int i = 0; i < p.recordCount(); ++i)
        order << p.valueAt(i, "Requerente").toString();
    EXPECT_EQ(order, QStringList({"ÁLVARO Dias", "Ana Lima", "Érica Souza", "joão Silva"}));
    p.findNearest({"eri"});
    EXPECT_EQ(p.asString("Requerente"), "Érica Souza");
    p.findNearest({"JOAO"});
    EXPECT_EQ(p.asString("Requerente"), "joão Silva");
    p.findNearest({QString()});   // an empty text is before every name
    EXPECT_EQ(p.asString("Requerente"), "ÁLVARO Dias");
    p.findNearest({"zzz"});
    EXPECT_EQ(p.asString("Requerente"), "joão Silva");   // past the end: the last row

    p.setIndexName(QString());
    p.findNearest({"004"});   // a missing identifier moves to the next one in key order
    EXPECT_EQ(p.asString("Identificacao"), "010");
    EXPECT_TRUE(p.findKey({"002"}));
    EXPECT_EQ(p.asString("Requerente"), "Ana Lima");
    EXPECT_FALSE(p.findKey({"999"}));
    EXPECT_EQ(p.asString("Identificacao"), "002");
}

TEST(Dataset, NearestSearchOnAFoldedOrderLandsOnTheWholeNameTypedInAnyCase)
{
    testsupport::freshDatabase();
    Dataset p("PROCESSO");
    ASSERT_TRUE(p.open());
    addCase(p, "001", "José Araújo");
    addCase(p, "002", "Zélia Prado");
    addCase(p, "003", "Ana Lima");
    addCase(p, "004", "JOSÉ ARAÚJO FILHO");
    p.setIndexName("ChaveRequerente");

    // The whole name, however it is typed, finds it (the exact comparison that orders equal folded names must
    // not make the search skip it); prefixes and names between two cases keep working.
    const std::vector<std::pair<QString, QString>> casos = {
        {"José Araújo", "José Araújo"},      {"josé araújo", "José Araújo"},
        {"jose araujo", "José Araújo"},      {"JOSE ARAUJO", "José Araújo"},
        {"jOsÉ aRaÚjO", "José Araújo"},      {"jos", "José Araújo"},
        {"jose araujo f", "JOSÉ ARAÚJO FILHO"}, {"jose araujo filho", "JOSÉ ARAÚJO FILHO"},
        {"josf", "Zélia Prado"},             {"zelia prado", "Zélia Prado"},
        {"ana lima", "Ana Lima"},            {"b", "José Araújo"},
    };
    for (const auto& [digitado, esperado] : casos) {
        p.findNearest({digitado});
        EXPECT_EQ(p.asString("Requerente").toStdString(), esperado.toStdString()) << digitado.toStdString();
    }

    // The order itself is unchanged: equal folded names stay apart, in a fixed order.
    addCase(p, "005", "josé araújo");
    QStringList ordem;
    for (int i = 0; i < p.recordCount(); ++i)
        ordem << p.valueAt(i, "Requerente").toString();
    EXPECT_EQ(ordem, QStringList({"Ana Lima", "José Araújo", "josé araújo", "JOSÉ ARAÚJO FILHO", "Zélia Prado"}));
    p.findNearest({"JOSE ARAUJO"});
    EXPECT_EQ(p.asString("Identificacao"), "001");
}

TEST(Dataset, MasterDetailRangesAutoincAndCurrency)
{
    testsupport::freshDatabase();
    Dataset p("PROCESSO");
    Dataset e("PARCELA");
    ASSERT_TRUE(p.open());
    ASSERT_TRUE(e.open());
    e.setIndexName("ChaveTipoData");
    e.setMasterLink(&p, {"Identificacao"});
    addCase(p, "A", "x");
    auto entry = [&](const char* tipo, QDate d, double v) {
        e.append();
        e.setValue("Tipo", tipo);
        e.setValue("DataInicial", d);
        e.setValue("Valor", v);
        ASSERT_TRUE(e.post()) << e.lastError().toStdString();
    };
    entry("2", QDate(2020, 1, 1), 10.5);
    entry("1", QDate(2021, 5, 3), 1234.5678);
    entry("1", QDate(2019, 2, 1), 0.0001);
    addCase(p, "B", "y");
    EXPECT_EQ(e.recordCount(), 0);
    entry("1", QDate(2000, 1, 1), 1);

    p.findKey({"A"});
    ASSERT_EQ(e.recordCount(), 3);
    // kind, then date
    EXPECT_EQ(e.valueAt(0, "DataInicial").toDate(), QDate(2019, 2, 1));
    EXPECT_EQ(e.valueAt(1, "DataInicial").toDate(), QDate(2021, 5, 3));
    EXPECT_EQ(e.valueAt(2, "Tipo").toString(), "2");
    EXPECT_DOUBLE_EQ(e.valueAt(1, "Valor").toDouble(), 1234.5678);
    EXPECT_DOUBLE_EQ(e.valueAt(0, "Valor").toDouble(), 0.0001);
    EXPECT_EQ(e.valueAt(0, "Identificacao").toString(), "A");
    // Numbers are given by the program, one after the other across the table.
    QSet<int> numbers;
    for (int i = 0; i < 3; ++i)
        numbers << e.valueAt(i, "Numero").toInt();
    EXPECT_EQ(numbers.size(), 3);

    // A plain range on an index prefix.
    Dataset r("PARCELA");
    r.setIndexName("ChaveTipoData");
    ASSERT_TRUE(r.open());
    r.setRange({"A", "1"});
    EXPECT_EQ(r.recordCount(), 2);
    r.cancelRange();
    EXPECT_EQ(r.recordCount(), 4);
}

TEST(Dataset, CalculatedFieldsAndLargeTables)
{
    testsupport::freshDatabase();
    Dataset i("INDICE");
    ASSERT_TRUE(i.open());
    i.setRange({36});
    EXPECT_GT(i.recordCount(), 500);
    i.addCalculatedField("Ano", [](const Dataset& d) { return d.asDate("DataTabela").year(); });
    i.findNearest({36, QDate(2003, 1, 1)});
    EXPECT_EQ(i.value("Ano").toInt(), 2003);
    EXPECT_EQ(i.valueAt(0, "Ano").toInt(), 1980);
}

TEST(Dataset, AfterCancelRunsOnlyWhenAnEditIsDropped)
{
    testsupport::freshDatabase();
    Errors errors;
    Dataset p("PROCESSO");
    ASSERT_TRUE(p.open());
    addCase(p, "A-1", "Ana");
    int cancelados = 0;
    QString esperado = "Ana";
    p.afterCancel = [&] {
        ++cancelados;
        EXPECT_EQ(p.state(), Dataset::Browse);
        EXPECT_EQ(p.asString("Requerente"), esperado);   // the stored values are back
    };
    p.cancel();   // nothing to drop
    EXPECT_EQ(cancelados, 0);
    p.setValue("Requerente", "Bia");
    p.cancel();
    EXPECT_EQ(cancelados, 1);
    p.setValue("Requerente", "Bia");
    ASSERT_TRUE(p.post());
    EXPECT_EQ(cancelados, 1);
    esperado = "Bia";
    p.append();
    p.cancel();
    EXPECT_EQ(cancelados, 2);
}

// A value no field can hold is refused with a message naming the field, and nothing is written: a 15-digit
// amount would wrap around in the ten-thousandths of a currency field, a failed calculation gives NaN or
// infinity, an integer field has its range.
TEST(Dataset, ValuesBeyondTheFieldAreRefusedAndNothingIsStored)
{
    testsupport::freshDatabase();
    Errors errors;
    Dataset p("PROCESSO");
    ASSERT_TRUE(p.open());
    addCase(p, "F-1", "Ana");
    Dataset parcela("PARCELA");
    ASSERT_TRUE(parcela.open());
    parcela.append();
    parcela.setValue("Identificacao", "F-1");
    ASSERT_TRUE(parcela.setValue("Valor", 9999999999999.99));   // the largest amount a box takes
    const struct {
        const char* campo;
        QVariant valor;
    } casos[] = {
        {"Valor", 123456789012345.0},  {"Valor", -123456789012345.0},
        {"Valor", std::numeric_limits<double>::quiet_NaN()}, {"Valor", std::numeric_limits<double>::infinity()},
        {"Valor", 1e13},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        errors.list.clear();
        EXPECT_FALSE(parcela.setValue(c.campo, c.valor));
        ASSERT_EQ(errors.list.size(), 1);
        EXPECT_TRUE(errors.list[0].contains("\"Valor\"")) << errors.list[0].toStdString();
        EXPECT_DOUBLE_EQ(parcela.asFloat("Valor"), 9999999999999.99);
    }
    ASSERT_TRUE(parcela.post());
    QSqlQuery q(Database::connection());
    ASSERT_TRUE(q.exec("SELECT Valor FROM PARCELA"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(std::llround(q.value(0).toLongLong() / 100.0L), 999999999999999LL);   // to the cent

    // A float field (rates, percentages, index values) takes what its boxes take, 15 integer digits, and refuses
    // NaN, infinities and anything beyond.
    Dataset expurgo("EXPURGOS");
    ASSERT_TRUE(expurgo.open());
    expurgo.append();
    expurgo.setValue("Identificacao", "F-1");
    EXPECT_TRUE(expurgo.setValue("Valor", 999999999999999.9));
    EXPECT_TRUE(expurgo.setValue("Valor", -999999999999999.9));
    for (const double fora : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e15,
                              -1e20, 1e300}) {
        SCOPED_TRACE(fora);
        errors.list.clear();
        EXPECT_FALSE(expurgo.setValue("Valor", fora));
        ASSERT_EQ(errors.list.size(), 1);
        EXPECT_TRUE(errors.list[0].contains("\"Valor\"")) << errors.list[0].toStdString();
    }
    EXPECT_DOUBLE_EQ(expurgo.asFloat("Valor"), -999999999999999.9);
    expurgo.cancel();

    // Rows written by plain queries go through the same check: the whole transaction is rolled back.
    const FieldDef& valor = *Schema::table("PARCELA")->field("Valor");
    QString erro;
    const bool gravou = inTransaction(
        [&] {
            QSqlQuery ins(Database::connection());
            ins.prepare("INSERT INTO PARCELA (Identificacao, Numero, Valor) VALUES ('F-1', ?, ?)");
            for (double v : {10.0, std::numeric_limits<double>::quiet_NaN()}) {
                ins.addBindValue(qint64(100 + v));
                ins.addBindValue(Dataset::toStorage(valor, v));
                if (!ins.exec())
                    return false;
            }
            return true;
        },
        &erro);
    EXPECT_FALSE(gravou);
    EXPECT_TRUE(erro.contains("\"Valor\"")) << erro.toStdString();
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM PARCELA"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

// Checks of bound controls run first on every post and stop it; each ends with its owner.
TEST(Dataset, PostChecksRunFirstAndEndWithTheirOwner)
{
    testsupport::freshDatabase();
    Errors errors;
    Dataset p("PROCESSO");
    ASSERT_TRUE(p.open());
    QStringList ordem;
    p.beforePost = [&] { ordem << "beforePost"; return true; };
    auto dono = std::make_unique<QObject>();
    bool aceita = false;
    p.addPostCheck(dono.get(), [&] { ordem << "check"; return aceita; });
    QObject outro;
    p.addPostCheck(&outro, [&] { ordem << "outro"; return true; });
    p.append();   // no "Identificacao": the table's own check would refuse it too, but later
    EXPECT_FALSE(p.post());
    EXPECT_EQ(ordem, QStringList{"check"});
    EXPECT_TRUE(errors.list.isEmpty());
    EXPECT_EQ(p.state(), Dataset::Insert);
    ordem.clear();
    aceita = true;
    p.setValue("Identificacao", "C-1");
    EXPECT_TRUE(p.post());
    EXPECT_EQ(ordem, (QStringList{"check", "outro", "beforePost"}));
    ordem.clear();
    dono.reset();
    p.setValue("Requerente", "Ana");
    EXPECT_TRUE(p.post());
    EXPECT_EQ(ordem, (QStringList{"outro", "beforePost"}));
}
