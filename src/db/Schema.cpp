/*
 * Describes the database's fixed layout and turns it into SQL statements. buildTables declares
 * every table once: its fields, its primary key and its secondary indexes. tables() keeps that
 * list in a function-local static, so the pointers that table(), field() and index() return for
 * those tables stay valid for the whole run. versions() records which tables each version number
 * adds, and currentVersion() is the highest of those numbers. createTableSql and createIndexSql
 * read a TableDef and build CREATE statements with IF NOT EXISTS, so running them on a database
 * that already has the table or index does nothing.
 */
#include "Schema.h"

namespace quintara {

// Linear search in field order. Names are compared without regard to case, so "codigo" finds
// Codigo. If two names differ only in case, the first one wins, and -1 means no field matched.
int TableDef::fieldIndex(const QString& f) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(f, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Uses fieldIndex, so it matches names the same way, ignoring case. The pointer is into this
// table's own field list and lasts as long as that list does; for the tables from tables(), that
// is the whole run.
const FieldDef* TableDef::field(const QString& f) const
{
    int i = fieldIndex(f);
    return i < 0 ? nullptr : &fields[i];
}

// Finds a secondary index by the short name declared here, such as ChaveTipoData, not by the
// table-prefixed name createIndexSql gives it in the database. Case is ignored, and nullptr means
// there is no such index.
const IndexDef* TableDef::index(const QString& n) const
{
    for (const IndexDef& i : indexes)
        if (i.name.compare(n, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

namespace {

using F = FieldType;

// Helper for text fields. w is the width kept in the definition, and createTableSql does not put
// it into the SQL. req marks the field required, which becomes NOT NULL.
FieldDef T(const char* n, int w, bool req = false) { return {QString::fromLatin1(n), F::Text, w, req}; }
// Helper for every non-text type, whose width is always 0.
FieldDef X(const char* n, F type, bool req = false) { return {QString::fromLatin1(n), type, 0, req}; }

// The tables are listed in the order they are appended, not in version order: version 5's
// financing tables come after version 2's RECIBO and BOLETO and before version 4's tables.
// versions() alone says which version adds which table.
QList<TableDef> buildTables()
{
    QList<TableDef> t;
    // Each entry is the table name, its fields, the names of its primary-key fields and its
    // secondary indexes. Codigo is the whole key, so there is at most one row per code.
    t.append({"TABELA",
              {X("Codigo", F::SmallInt, true), T("Nome", 32), T("Tipo", 1), X("Composicao", F::Memo)},
              {"Codigo"},
              {}});
    // The key is the pair (Tabela, DataTabela), so the same Tabela can have many dates but each
    // date only once.
    t.append({"INDICE",
              {X("Tabela", F::SmallInt, true), X("DataTabela", F::Date, true), X("Percentual", F::Float),
               X("VariacaoAnual", F::Float)},
              {"Tabela", "DataTabela"},
              {}});
    // Keyed by the date alone, and all three fields are required.
    t.append({"MOEDA",
              {X("DataMoeda", F::Date, true), T("Simbolo", 4, true), X("Divisor", F::SmallInt, true)},
              {"DataMoeda"},
              {}});
    t.append({"URV", {X("Data", F::Date, true), X("Valor", F::Currency, true)}, {"Data"}, {}});
    t.append({"INDPOUP", {X("Data", F::Date, true), X("Valor", F::Float), X("Expurgo", F::Float)}, {"Data"}, {}});
    t.append({"TABELACJF",
              {X("Codigo", F::SmallInt, true), T("Nome", 32), T("Tipo", 1), X("Composicao", F::Memo)},
              {"Codigo"},
              {}});
    t.append({"INDICECJF",
              {X("Tabela", F::SmallInt, true), X("DataTabela", F::Date, true), X("Percentual", F::Float)},
              {"Tabela", "DataTabela"},
              {}});
    // Software is the whole key and every other field is optional, so there is one row per
    // Software value.
    t.append({"PREFER",
              {X("Software", F::SmallInt, true), T("Titulo2", 40), T("Titulo3", 40), T("Cidade", 25),
               X("TabelaDefault", F::SmallInt), X("TabelaMinimo", F::SmallInt), X("Juros", F::Float),
               X("Multa", F::Float), X("Honorarios", F::Float), X("HonorariosComMulta", F::Boolean),
               X("MesFechadoInicial", F::Boolean), X("MesFechadoFinal", F::Boolean), X("Juros2", F::Float),
               X("HonorariosSentenca", F::Float), X("Carteira", F::Integer), X("SeuNumero", F::Integer),
               X("CodAgencia", F::Integer), X("DigAgencia", F::Integer), X("DigConta", F::Integer),
               X("NroConta", F::Integer), X("CodCedente", F::Integer), X("DigCodCedente", F::Integer),
               X("CodBanco", F::Integer), T("NomeBanco", 30), X("TabelaDefaultPoupanca", F::SmallInt),
               X("TabelaDefaultPrevidencia", F::SmallInt), X("TabelaDefaultCondominio", F::SmallInt),
               X("JurosCondominio", F::Float), X("Juros2Condominio", F::Float), X("MultaCondominio", F::Float),
               X("Juros3", F::Float), X("DataJuros", F::Date), X("DataJuros2", F::Date),
               X("TableDefaultFGTS", F::SmallInt), X("JurosFGTS", F::Float)},
              {"Software"},
              {}});
    t.append({"BANCO", {X("Identificacao", F::Integer, true), T("Nome", 70)}, {"Identificacao"}, {}});
    // Identificacao, a required text field of width 30, is the key. The two secondary indexes each
    // cover a single column, Requerente or Requerido.
    t.append({"PROCESSO",
              {T("Identificacao", 30, true), T("Secretaria", 15), T("Requerente", 40), T("Requerido", 40),
               T("AdvRequerente", 40), T("AdvRequerido", 40), T("TipoDeAcao", 40)},
              {"Identificacao"},
              {{"ChaveRequerente", {"Requerente"}, true, false}, {"ChaveRequerido", {"Requerido"}, true, false}}});
    // The key is the pair (Identificacao, Numero), so the same Numero may appear again under a
    // different Identificacao. Numero's AutoInc type becomes a plain INTEGER column in
    // createTableSql.
    t.append({"PARCELA",
              {T("Identificacao", 30, true), X("Numero", F::AutoInc), T("Tipo", 1), X("DataInicial", F::Date),
               X("Valor", F::Currency), T("Juros", 1), X("DataJuros", F::Date), T("Correcao", 1),
               T("Historico", 80), T("TaxaSelic", 1), T("NomeJuro", 16)},
              {"Identificacao", "Numero"},
              {{"ChaveTipoData", {"Identificacao", "Tipo", "DataInicial"}, true, false}}});
    // ChavePorData has both flags false, unlike the true, false pair of ChaveTipoData above.
    t.append({"EXPURGOS",
              {T("Identificacao", 30, true), X("Numero", F::AutoInc), X("DataInicial", F::Date),
               X("Valor", F::Float)},
              {"Identificacao", "Numero"},
              {{"ChavePorData", {"Identificacao", "DataInicial"}, false, false}}});
    // Entries typed in the quick calculation window (version 3).
    t.append({"PARCELARAPID",
              {T("Identificacao", 30), X("Numero", F::AutoInc), T("Tipo", 1), X("DataInicial", F::Date),
               X("Valor", F::Currency), T("Juros", 1), X("DataJuros", F::Date), T("Correcao", 1),
               T("Historico", 80)},
              {"Numero"},
              {{"ChaveTipoData", {"Identificacao", "Tipo", "DataInicial"}, true, false}}});
    // Receipts and bank slips (version 2).
    t.append({"RECIBO",
              {X("Identificacao", F::AutoInc), T("ReciboMensal", 1), T("ImprimeVcto", 1), X("Recebemos1", F::Memo),
               X("Recebemos2", F::Memo), X("Referente1", F::Memo), X("Referente2", F::Memo),
               X("Referente3", F::Memo), X("Valor", F::Currency), X("Assinado", F::Memo), T("Cidade", 200),
               T("Rodape", 200), T("Telefone", 25), X("Extenso1", F::Memo), X("Extenso2", F::Memo),
               T("FormaPgto", 20), T("Banco", 200), T("Agencia", 200), T("Conta", 200), T("Local1", 200),
               T("Local2", 200), T("Referentea", 200), T("Pagador", 200)},
              {"Identificacao"},
              {}});
    // The key is an AutoInc Identificacao, unlike the text Identificacao of the case tables.
    t.append({"BOLETO",
              {X("Identificacao", F::AutoInc), T("Banco", 30), T("LocalPgto", 50), X("Vencimento", F::Date),
               X("DataDoc", F::Date), T("NroDoc", 12), T("EspecieDoc", 4), T("Aceite", 3), X("Valor", F::Currency),
               T("Especie", 4), T("Inst1", 65), T("Inst2", 65), T("Inst3", 65), T("Inst4", 65), T("NomeSac", 45),
               T("EnderecoSac", 45), T("BairroSac", 45), T("Cidade", 45), T("CEPSac", 20), T("CGCCPFSac", 20),
               T("Estado", 2), T("OP", 1), X("Codigo", F::SmallInt), X("Digito", F::SmallInt),
               X("PeriodoDe", F::Date), X("NossoNumero", F::SmallInt), T("NossoNumeroGerado", 60),
               T("Carteira", 10), X("CodAgencia", F::Integer), X("DigAgencia", F::Integer),
               X("DigConta", F::Integer), X("NroConta", F::Integer), X("CodCedente", F::Integer),
               X("DigCodCedente", F::Integer)},
              {"Identificacao"},
              {}});
    // Financing processes and their contracts; leasing contracts and their schedules.
    t.append({"PROCESSOFIN",
              {T("Identificacao", 30, true), T("Secretaria", 15), T("Requerente", 40), T("Requerido", 40),
               T("AdvRequerente", 40), T("AdvRequerido", 40), T("TipoDeAcao", 40)},
              {"Identificacao"},
              {{"ChaveRequerente", {"Requerente"}, true, false}, {"ChaveRequerido", {"Requerido"}, true, false}}});
    // Here TipoSistema, of width 10, stands in ChaveTipoData where the other instalment tables
    // have Tipo.
    t.append({"PARCELAFIN",
              {T("Identificacao", 30, true), X("Numero", F::AutoInc), X("ValorBem", F::Currency),
               X("ValorEntrada", F::Currency), X("ValorFinanciado", F::Currency), T("TipoSistema", 10),
               X("DataInicial", F::Date)},
              {"Identificacao", "Numero"},
              {{"ChaveTipoData", {"Identificacao", "TipoSistema", "DataInicial"}, true, false}}});
    // The index names ChaveRequerente and ChaveRequerido are the same as in the case tables, but
    // here they cover Contrato and DataContrato. DataContrato is a Date, so createIndexSql never
    // gives it a collation.
    t.append({"PROCESSOLEASING",
              {T("Identificacao", 30, true), T("Contrato", 15), X("DataContrato", F::Date), X("ValordoBem", F::Currency),
               X("ValorVRGVista", F::Currency), X("ValorFinanciado", F::Currency), X("TarifaFinanciada", F::Currency),
               X("VidaUtilBem", F::Integer), X("QtdParcelas", F::Integer), X("JurosApropriar", F::Currency),
               X("JurosParcela", F::Currency), X("VRGMensal", F::Currency), X("ContraPrestacaoMensal", F::Currency),
               X("ValorParcelaMensal", F::Currency)},
              {"Identificacao"},
              {{"ChaveRequerente", {"Contrato"}, true, false}, {"ChaveRequerido", {"DataContrato"}, false, false}}});
    t.append({"PARCELALEASING",
              {T("Identificacao", 30, true), X("Numero", F::AutoInc), T("Tipo", 1), X("DataInicial", F::Date),
               X("Valor", F::Currency), T("Juros", 1), X("DataJuros", F::Date), T("Correcao", 1), T("Historico", 80),
               X("JurosApropriar", F::Currency), X("Saldo", F::Currency)},
              {"Identificacao", "Numero"},
              {{"ChaveTipoData", {"Identificacao", "Tipo", "DataInicial"}, true, false}}});
    // Benefit cases and their monthly instalments (version 4).
    t.append({"PROCESSOCJF",
              {T("Identificacao", 30, true), T("Secretaria", 15), T("Requerente", 40), T("Requerido", 40),
               T("AdvRequerente", 40), T("AdvRequerido", 40), T("TipoDeAcao", 40)},
              {"Identificacao"},
              {{"ChaveRequerente", {"Requerente"}, true, false}, {"ChaveRequerido", {"Requerido"}, true, false}}});
    t.append({"PARCELACJF",
              {T("Identificacao", 30, true), X("Numero", F::AutoInc), T("Tipo", 1), X("DataInicial", F::Date),
               X("Valor", F::Currency), T("Juros", 1), X("DataJuros", F::Date), T("Correcao", 1),
               T("Historico", 80), T("DecimoTerceiroSalario", 1)},
              {"Identificacao", "Numero"},
              {{"ChaveTipoData", {"Identificacao", "Tipo", "DataInicial"}, true, false}}});
    // FGTS accounts (version 6). The two search orders follow the search buttons: bank name and holder name.
    t.append({"PROCESSOFGTS",
              {T("Identificacao", 30, true), T("NomeTitular", 150), X("DataAbertura", F::Date), T("NomeBanco", 50),
               T("NomeAgencia", 50), T("NroConta", 50), X("TipoCalculo", F::Integer), T("Registrodia10", 1),
               T("JamAntesdoSaque", 1)},
              {"Identificacao"},
              {{"ChaveRequerente", {"NomeBanco"}, true, false}, {"ChaveRequerido", {"NomeTitular"}, true, false}}});
    // Unlike the other instalment tables, this one has no secondary index, so createIndexSql
    // returns an empty list for it.
    t.append({"PARCELAFGTS",
              {T("Identificacao", 30, true), X("Numero", F::AutoInc), T("Tipo", 1), X("DataInicial", F::Date),
               X("Valor", F::Currency), T("Juros", 1), X("DataJuros", F::Date), T("Correcao", 1),
               T("Historico", 80), X("JurosApropriar", F::Currency), X("Saldo", F::Currency)},
              {"Identificacao", "Numero"},
              {}});
    t.append({"EXPURGOSFGTS",
              {T("Identificacao", 30, true), X("Numero", F::AutoInc), X("DataInicial", F::Date),
               X("Valor", F::Float)},
              {"Identificacao", "Numero"},
              {{"ChavePorData", {"Identificacao", "DataInicial"}, false, false}}});
    // Condominium units and their overdue fees (version 7). The unit table is the case table with a wider
    // condominium name; ChaveSecretaria lists one condominium's units (exact name, as the calculation groups them).
    t.append({"PROCESSOCONDO",
              {T("Identificacao", 30, true), T("Secretaria", 80), T("Requerente", 40), T("Requerido", 40),
               T("AdvRequerente", 40), T("AdvRequerido", 40), T("TipoDeAcao", 40)},
              {"Identificacao"},
              {{"ChaveRequerente", {"Requerente"}, true, false},
               {"ChaveRequerido", {"Requerido"}, true, false},
               {"ChaveSecretaria", {"Secretaria", "Identificacao"}, false, false}}});
    t.append({"PARCELACONDO",
              {T("Identificacao", 30, true), X("Numero", F::AutoInc), T("Tipo", 1), X("DataInicial", F::Date),
               X("Valor", F::Currency), T("Juros", 1), X("DataJuros", F::Date), T("Correcao", 1),
               T("Historico", 80), T("DecimoTerceiroSalario", 1)},
              {"Identificacao", "Numero"},
              {{"ChaveTipoData", {"Identificacao", "Tipo", "DataInicial"}, true, false}}});
    // Savings cases and their plan balances (version 8).
    t.append({"PROCESSOPOUP",
              {T("Identificacao", 30, true), T("Secretaria", 15), T("Requerente", 40), T("Requerido", 40),
               T("AdvRequerente", 40), T("AdvRequerido", 40), T("TipoDeAcao", 40)},
              {"Identificacao"},
              {{"ChaveRequerente", {"Requerente"}, true, false}, {"ChaveRequerido", {"Requerido"}, true, false}}});
    t.append({"PARCPOUP",
              {T("Identificacao", 30, true), X("Numero", F::AutoInc), T("Tipo", 1), X("DataInicial", F::Date),
               X("Valor", F::Currency), T("Juros", 1), X("DataJuros", F::Date), T("Correcao", 1),
               T("Historico", 80), T("TipoPlano", 1), X("BaseCalc", F::Currency), X("SaldoPorcentagem", F::Float)},
              {"Identificacao", "Numero"},
              {{"ChaveTipoData", {"Identificacao", "Tipo", "DataInicial"}, true, false}}});
    return t;
}

} // namespace

// Built on the first call and kept for the rest of the run. C++ initialises a function-local
// static only once, even when several threads make the first call at the same time.
const QList<TableDef>& Schema::tables()
{
    static const QList<TableDef> t = buildTables();
    return t;
}

// Linear lookup by table name that ignores case, so "parcela" finds PARCELA. Returns nullptr for a
// name that is not in the list.
const TableDef* Schema::table(const QString& name)
{
    for (const TableDef& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Each entry pairs a version number with the tables that version adds, and the third member is
// empty in every entry. The 28 names here match the 28 tables of buildTables, each appearing in
// exactly one version.
const QList<Schema::Version>& Schema::versions()
{
    static const QList<Version> v = {
        {1,
         {"TABELA", "INDICE", "MOEDA", "URV", "INDPOUP", "TABELACJF", "INDICECJF", "PREFER", "BANCO", "PROCESSO",
          "PARCELA", "EXPURGOS"},
         {}},
        {2, {"RECIBO", "BOLETO"}, {}},
        {3, {"PARCELARAPID"}, {}},
        {4, {"PROCESSOCJF", "PARCELACJF"}, {}},
        {5, {"PROCESSOFIN", "PARCELAFIN", "PROCESSOLEASING", "PARCELALEASING"}, {}},
        {6, {"PROCESSOFGTS", "PARCELAFGTS", "EXPURGOSFGTS"}, {}},
        {7, {"PROCESSOCONDO", "PARCELACONDO"}, {}},
        {8, {"PROCESSOPOUP", "PARCPOUP"}, {}},
    };
    return v;
}

// Takes the maximum rather than the last entry, so the order of the list does not matter. Here the
// result is 8; an empty list would give 0.
int Schema::currentVersion()
{
    int n = 0;
    for (const Version& v : versions())
        n = qMax(n, v.number);
    return n;
}

// Text, Memo and Date are stored as TEXT, and Float as REAL. Every other type (SmallInt, Integer,
// Currency, Boolean, AutoInc) falls to INTEGER through the default branch, as would any new
// FieldType that is not given its own case.
static QString sqlType(FieldType t)
{
    switch (t) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Date: return QStringLiteral("TEXT");
    case FieldType::Float: return QStringLiteral("REAL");
    default: return QStringLiteral("INTEGER");
    }
}

// Wraps an identifier in double quotes so the name is used exactly as written.
static QString quoted(const QString& n) { return QLatin1Char('"') + n + QLatin1Char('"'); }

// Builds one column per field in declaration order, then a table-level PRIMARY KEY over the key
// fields in the order listed. URV gives: CREATE TABLE IF NOT EXISTS "URV" ("Data" TEXT NOT NULL,
// "Valor" INTEGER NOT NULL, PRIMARY KEY ("Data")). Because of IF NOT EXISTS, an existing table is
// left unchanged even when its columns differ.
QString Schema::createTableSql(const TableDef& t)
{
    QStringList cols;
    for (const FieldDef& f : t.fields)
        cols << quoted(f.name) + QLatin1Char(' ') + sqlType(f.type) + (f.required ? QStringLiteral(" NOT NULL") : QString());
    QStringList pk;
    for (const QString& k : t.primaryKey)
        pk << quoted(k);
    cols << QStringLiteral("PRIMARY KEY (") + pk.join(QLatin1Char(',')) + QLatin1Char(')');
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoted(t.name) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

// Produces one statement per secondary index, and none for a table without indexes. Each index is
// named table_index, so ChaveTipoData on PARCELA and on PARCELACJF become PARCELA_ChaveTipoData
// and PARCELACJF_ChaveTipoData and do not clash.
QStringList Schema::createIndexSql(const TableDef& t)
{
    QStringList out;
    for (const IndexDef& i : t.indexes) {
        QStringList cols;
        for (const QString& f : i.fields) {
            // A column gets the collation only when it is text or memo and the index is
            // case-insensitive. A Date column, or a name not found among the fields (fd null),
            // gets none. For PARCELA's ChaveTipoData, if that index is case-insensitive, the
            // columns become "Identificacao" COLLATE PTBR_CI, "Tipo" COLLATE PTBR_CI and
            // "DataInicial".
            const FieldDef* fd = t.field(f);
            bool text = fd && (fd->type == FieldType::Text || fd->type == FieldType::Memo);
            cols << quoted(f) + (i.caseInsensitive && text ? QStringLiteral(" COLLATE PTBR_CI") : QString());
        }
        // UNIQUE is added only when the index is marked unique. The PTBR_CI collation is referred
        // to only by name, so the connection that runs the statement has to know it.
        out << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                   .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), quoted(t.name + QLatin1Char('_') + i.name),
                        quoted(t.name), cols.join(QLatin1Char(',')));
    }
    return out;
}

} // namespace quintara
