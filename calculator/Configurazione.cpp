/*
 * Turns the settings text into a TConfigurazione, and carries the user's TImpostazioni to and from
 * the store. The text is first reduced to ordered lines; Cerca_Config finds a key's line and
 * converts its value, and the typed readers pass the result code on to Leggi_Configurazione, which
 * collects the failures and derives further fields. TImpostazioni comes second, because its store
 * key and several of its defaults are taken from the finished TConfigurazione. Reading and saving
 * share only the value names and the key builders, so both sides must change together.
 */
#include "calculator/Configurazione.h"
#include "calculator/Servizi.h"

#include <QFile>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <cmath>

// Colours.

bool StringToColor(const QString& testo, TColore& colore) {
    // The values are in BBGGRR order, so clred is 0x0000FF and clblue 0xFF0000. The names are
    // stored in lower case because the text is lowered before the lookup; an entry with a capital
    // letter would never match.
    static const QMap<QString, TColore> nomi = {
        {"clblack", 0x000000}, {"clmaroon", 0x000080},  {"clgreen", 0x008000},
        {"clolive", 0x008080}, {"clnavy", 0x800000},    {"clpurple", 0x800080},
        {"clteal", 0x808000},  {"clgray", 0x808080},    {"clsilver", 0xC0C0C0},
        {"clred", 0x0000FF},   {"cllime", 0x00FF00},    {"clyellow", 0x00FFFF},
        {"clblue", 0xFF0000},  {"clfuchsia", 0xFF00FF}, {"claqua", 0xFFFF00},
        {"clwhite", 0xFFFFFF}, {"clnone", clNone}};
    const auto nome = nomi.constFind(testo.toLower());
    if (nome != nomi.constEnd()) {
        colore = *nome;
        return true;
    }
    bool ok = false;
    if (testo.startsWith('$')) {
        const QString cifre = testo.mid(1);
        // Eight hexadecimal digits fill the 32 bits of a TColore, so a longer text is refused
        // before it can overflow.
        if (cifre.isEmpty() || cifre.size() > 8) return false;
        // toUInt alone is more lenient, for instance with surrounding whitespace, so each
        // character is checked first.
        for (QChar c : cifre)
            if (!QStringLiteral("0123456789abcdefABCDEF").contains(c)) return false;
        colore = cifre.toUInt(&ok, 16);
        return ok;
    }
    const int numero = testo.toInt(&ok, 10);
    // A negative number wraps: -1 becomes 0xFFFFFFFF, which Colore_Qt turns into an invalid colour
    // because its top byte is neither 00 nor 02.
    if (ok) colore = TColore(numero);
    return ok;
}

// The lowest byte is red: 0x0000FF gives QColor(255, 0, 0). clNone has the top byte 1F and
// therefore comes out invalid.
QColor Colore_Qt(TColore colore) {
    const quint32 alto = colore >> 24;
    if (alto != 0x00 && alto != 0x02) return QColor();
    return QColor(colore & 0xFF, (colore >> 8) & 0xFF, (colore >> 16) & 0xFF);
}

// The settings text.

Risultato<QString> Estrai_Valore_Config(const QString& riga) {
    if (riga.isEmpty()) return {-1, {}};
    const qsizetype primo = riga.indexOf('"');
    if (primo < 0) return {-2, {}};
    const qsizetype secondo = riga.indexOf('"', primo + 1);
    if (secondo < 0) return {-3, {}};
    // For X="ab" the quotes stand at 2 and 5, so two characters are taken from position 3. Text
    // after the second quote is ignored, and a value cannot itself contain a double quote.
    return {1, riga.mid(primo + 1, secondo - primo - 1)};
}

// The map puts the lines in numeric order of identifier, whatever their order in the text, and a
// repeated identifier keeps its last line. The identifiers are then dropped. Lines that do not fit
// the form, blank ones included, are skipped without a report; a key lost this way shows up later
// as missing.
QStringList Carica_Righe_Config(const QString& testo) {
    QMap<int, QString> righe;
    for (const QString& riga : testo.split('\n')) {
        const QString r = riga.trimmed();
        const qsizetype spazio = r.indexOf(QRegularExpression("\\s"));
        // No whitespace gives -1: the line is empty or has an identifier with nothing after it.
        if (spazio <= 0) continue;
        bool ok = false;
        const int id = r.left(spazio).toInt(&ok);
        const QString contenuto = r.mid(spazio).trimmed();
        if (ok && id >= 0 && id <= 1000 && !contenuto.isEmpty()) righe[id] = contenuto;
    }
    return righe.values();
}

// The first line that begins with the key decides, and later ones are not looked at even when its
// value is faulty. Since only the beginning is compared, a key that is also the start of a longer
// key could match the longer one's line; new key names must avoid that.
Risultato<QVariant> TConfigurazione::Cerca_Config(const QString& chiave, int tipo) const {
    for (const QString& riga : Righe_Config) {
        if (!riga.startsWith(chiave)) continue;
        const Risultato<QString> v = Estrai_Valore_Config(riga);
        // Shifting by 10 keeps extraction failures apart from this method's own -1 and -2: a line
        // with a single quote mark gives -3 there and -13 here.
        if (v.codice < 1) return {v.codice - 10, {}};
        switch (tipo) {
            case Config_Booleano:
                // Only the exact texts 0 and 1 are booleans; "true" or " 1" gives -2.
                if (v.valore == "0" || v.valore == "1") return {1, v.valore == "1"};
                return {-2, {}};
            case Config_Intero: {
                bool ok = false;
                const int n = v.valore.toInt(&ok, 10);
                return ok ? Risultato<QVariant>{1, n} : Risultato<QVariant>{-2, {}};
            }
            case Config_Colore: {
                TColore c = 0;
                return StringToColor(v.valore, c) ? Risultato<QVariant>{1, c}
                                                  : Risultato<QVariant>{-2, {}};
            }
            default:
                return {1, v.valore};
        }
    }
    return {-1, {}};
}

// On failure the variant is empty and converts to an empty text, and in the readers below to false
// or 0. These look like ordinary values, so callers must test codice first.
Risultato<QString> TConfigurazione::Leggi_Config_Testo(const QString& chiave) const {
    const auto r = Cerca_Config(chiave, Config_Testo);
    return {r.codice, r.valore.toString()};
}
Risultato<bool> TConfigurazione::Leggi_Config_Booleano(const QString& chiave) const {
    const auto r = Cerca_Config(chiave, Config_Booleano);
    return {r.codice, r.valore.toBool()};
}
Risultato<int> TConfigurazione::Leggi_Config_Intero(const QString& chiave) const {
    const auto r = Cerca_Config(chiave, Config_Intero);
    return {r.codice, r.valore.toInt()};
}
Risultato<TColore> TConfigurazione::Leggi_Config_Colore(const QString& chiave) const {
    const auto r = Cerca_Config(chiave, Config_Colore);
    return {r.codice, r.valore.toUInt()};
}

int Leggi_Configurazione(TConfigurazione& config) {
    // Must come before the file is opened, since the path lies in the Qt resources.
    Inizializza_Risorse();
    QFile file(QStringLiteral(":/zoqcalc/Configurazione.txt"));
    QString testo;
    // If the file does not open, the text stays empty and every key asked for is then reported as
    // missing.
    if (file.open(QIODevice::ReadOnly)) testo = QString::fromUtf8(file.readAll());
    return Leggi_Configurazione(config, Carica_Righe_Config(testo));
}

int Leggi_Configurazione(TConfigurazione& c, const QStringList& righe,
                         const QString& cartella_immagini) {
    c.Righe_Config = righe;
    bool chiavi_valide = true;
    // Reads one key into its field; a failure is reported and the field keeps
    // its value.
    auto leggi = [&](const char* chiave, auto& campo, auto lettore) {
        // lettore is a pointer to one of the Leggi_Config_ methods, and its result type must suit
        // the field that campo refers to.
        const auto r = (c.*lettore)(QLatin1String(chiave));
        if (r.codice < 1) {
            Messaggio_Errore(QStringLiteral("Errore %1 in \"%2\"").arg(r.codice).arg(chiave));
            chiavi_valide = false;
            return false;
        }
        campo = r.valore;
        return true;
    };
    const auto testo = &TConfigurazione::Leggi_Config_Testo;
    const auto booleano = &TConfigurazione::Leggi_Config_Booleano;
    const auto intero = &TConfigurazione::Leggi_Config_Intero;
    const auto colore = &TConfigurazione::Leggi_Config_Colore;

    leggi("NOME_PROGRAMMA", c.NOME_PROGRAMMA, testo);
    leggi("SCRITTE_LINK_GRANDE", c.SCRITTE_LINK_GRANDE, testo);
    leggi("INDIRIZZO_LINK_GRANDE", c.INDIRIZZO_LINK_GRANDE, testo);
    leggi("SCRITTE_LINK_PICCOLO", c.SCRITTE_LINK_PICCOLO, testo);
    leggi("INDIRIZZO_LINK_PICCOLO", c.INDIRIZZO_LINK_PICCOLO, testo);
    leggi("LINK_BANNER", c.LINK_BANNER, testo);
    leggi("LINK_E_MAIL", c.LINK_E_MAIL, testo);
    // The outcome is kept, as for DIMENSIONE_INIZIALE below, so that the later checks act only on
    // a value that was really read.
    const bool lingua_letta = leggi("LINGUA_DEFAULT", c.LINGUA_DEFAULT, testo);
    leggi("CAMBIO_LINGUA_ON", c.CAMBIO_LINGUA_ON, booleano);
    leggi("UTILIZZA_ULTIMA_LINGUA_SALVATA_ON", c.UTILIZZA_ULTIMA_LINGUA_SALVATA_ON, booleano);
    leggi("UTILIZZA_MAIL_ON", c.UTILIZZA_MAIL_ON, booleano);
    leggi("OGGETTO_EMAIL", c.OGGETTO_EMAIL, testo);
    leggi("UTILIZZA_ULTIMO_COLORE_SALVATO_ON", c.UTILIZZA_ULTIMO_COLORE_SALVATO_ON, booleano);
    leggi("COLORAZIONE_DEFAULT", c.COLORAZIONE_DEFAULT, testo);
    leggi("BANNER_PRESENTE_ON", c.BANNER_PRESENTE_ON, booleano);
    leggi("LOGO_INIZIALE_DISPLAY_ON", c.LOGO_INIZIALE_DISPLAY_ON, booleano);
    leggi("MODIFICA_COLORI_ON", c.MODIFICA_COLORI_ON, booleano);
    leggi("SECONDI_ATTESA_LOGO", c.SECONDI_ATTESA_LOGO, intero);
    leggi("UTILIZZA_TASTIERA_BANNER_SALVATI_ON", c.UTILIZZA_TASTIERA_BANNER_SALVATI_ON, booleano);
    leggi("RIDIMENSIONAMENTO_ON", c.RIDIMENSIONAMENTO_ON, booleano);
    const bool dimensione_letta = leggi("DIMENSIONE_INIZIALE", c.DIMENSIONE_INIZIALE, intero);
    leggi("COLORI_PERSONALIZZATI_ON", c.COLORI_PERSONALIZZATI_ON, booleano);
    // The three colour keys are required only when custom colours are on; otherwise they may be
    // absent without making the settings invalid.
    if (c.COLORI_PERSONALIZZATI_ON) {
        leggi("COLORE_CIFRE", c.COLORE_CIFRE, colore);
        leggi("COLORE_SFONDO_DISPLAY", c.COLORE_SFONDO_DISPLAY, colore);
        leggi("COLORE_BARRA_ICONE", c.COLORE_BARRA_ICONE, colore);
    } else {
        c.COLORE_CIFRE = c.COLORE_SFONDO_DISPLAY = c.COLORE_BARRA_ICONE = clNone;
    }

    // A locale named it_IT gives "IT" and Italian; any other language gives English.
    if (lingua_letta && c.LINGUA_DEFAULT == QLatin1String("System"))
        c.LINGUA_DEFAULT =
            QLocale().name().left(2).toUpper() == "IT" ? LINGUA_ITALIANO : LINGUA_INGLESE;
    // One tick is 100 ms, so 3 seconds become 30 ticks.
    c.Tick_Logo = c.SECONDI_ATTESA_LOGO * 1000 / 100;

    int codice = chiavi_valide ? 1 : -1;
    if (dimensione_letta && (c.DIMENSIONE_INIZIALE < 1 || c.DIMENSIONE_INIZIALE > 3)) {
        Messaggio_Errore(QStringLiteral("DIMENSIONE_INIZIALE non prevista (1=min 2=med 3=max)"));
        // A missing or malformed key has precedence: -1 is not overwritten by -2, though both
        // messages are shown.
        if (codice == 1) codice = -2;
    }
    // Size 1 shows neither part, 2 the keypad only, 3 the keypad and the banner.
    c.vis_banner_iniziale = c.DIMENSIONE_INIZIALE == 3 ? 1 : 0;
    c.vis_tastiera_iniziale = c.DIMENSIONE_INIZIALE >= 2 ? 1 : 0;

    // Emptied first, so that reading into a used TConfigurazione does not keep an old picture that
    // the new text does not ask for.
    c.Logo = QImage();
    c.Banner = QImage();
    if (c.LOGO_INIZIALE_DISPLAY_ON) {
        c.Logo.load(cartella_immagini + "LOGO");
        if (c.Logo.isNull()) {
            Messaggio_Errore(QStringLiteral("Impossibile caricare la bitmap del Logo"));
            // Returns at once, so -3 replaces an earlier -1 or -2, and the banner is not tried
            // after a failed logo.
            return -3;
        }
    }
    if (c.BANNER_PRESENTE_ON) {
        c.Banner.load(cartella_immagini + "BANNER");
        if (c.Banner.isNull()) {
            Messaggio_Errore(QStringLiteral("Impossibile caricare la bitmap del Banner"));
            return -3;
        }
    }
    return codice;
}

// The user's settings.

QString Chiave_Impostazioni(const QString& nome_programma) {
    const QString base = QStringLiteral("Software\\Vobra\\VobraCalc");
    if (nome_programma == QLatin1String("VobraCalc")) return base + "\\Impostazioni";
    return base + "\\" + nome_programma + "\\Impostazioni";
}

// The index is padded to three digits and joined without a backslash: index 7 gives a key ending
// in ImpostazioniConversione_007, beside the settings key and not below it. Changing this form
// would leave conversions already saved unread.
static QString Chiave_Conversione(const QString& chiave, int indice) {
    return chiave + QStringLiteral("Conversione_%1").arg(indice, 3, 10, QChar('0'));
}

// The shortest form still reads back as the same double. QString::number always writes a point,
// which is then exchanged for the user's separator: 1936.27 becomes 1936,27 where that is a comma.
QString Testo_Moltiplicatore(double moltiplicatore) {
    return QString::number(moltiplicatore, 'g', QLocale::FloatingPointShortest)
        .replace('.', Separatore_Decimale());
}

double Leggi_Moltiplicatore(const QString& testo) {
    // A rate has no grouping: either mark is its decimal separator, so a rate
    // written under one locale reads the same under another.
    bool ok = false;
    // Two marks make the text invalid: "1.936,27" turns into "1.936.27", which is no number, and
    // the rate becomes 1.
    const double m = QString(testo.trimmed()).replace(',', '.').toDouble(&ok);
    return ok && std::isfinite(m) ? m : 1.0;
}

int Leggi_Conversione(Radice_Registro& radice, const QString& chiave, TImpostazioni& imp,
                      int indice) {
    if (indice < 0 || indice >= imp.Conversioni.size()) return -1;
    const QString k = Chiave_Conversione(chiave, indice);
    const QString moltiplicatore = Leggi_Registro(radice, k, "Moltiplicatore");
    // The rate decides whether a stored conversion exists. The return comes before any field is
    // written, so the entry in imp stays as it was. A rate that is present but unreadable counts
    // as stored, with the value 1.
    if (moltiplicatore.trimmed().isEmpty()) return -1;
    TConversione& c = imp.Conversioni[indice];
    c.Moltiplicatore = Leggi_Moltiplicatore(moltiplicatore);
    c.Valuta_Primaria = Leggi_Registro(radice, k, "Valuta_Primaria");
    c.Valuta_Secondaria = Leggi_Registro(radice, k, "Valuta_Secondaria");
    return 1;
}

int Salva_Conversione(Radice_Registro& radice, const QString& chiave, const TImpostazioni& imp,
                      int indice) {
    if (indice < 0 || indice >= imp.Conversioni.size()) return -1;
    const QString k = Chiave_Conversione(chiave, indice);
    const TConversione& c = imp.Conversioni[indice];
    Scrivi_Registro(radice, k, "Valuta_Primaria", c.Valuta_Primaria);
    Scrivi_Registro(radice, k, "Valuta_Secondaria", c.Valuta_Secondaria);
    Scrivi_Registro(radice, k, "Moltiplicatore", Testo_Moltiplicatore(c.Moltiplicatore));
    return 1;
}

// Each value is read on its own, so one bad entry costs only its own default. The flags in config
// decide whether the stored language, colouring and visible parts are used at all.
void Leggi_Impostazioni(TImpostazioni& imp, const TConfigurazione& config) {
    Radice_Registro radice;
    if (radice.Fuori_Limite())
        Mostra_Messaggio(QStringLiteral("Il file delle impostazioni \"") +
                             Radice_Registro::Percorso_File() +
                             QStringLiteral("\" non è stato letto: è più grande di 16 MB o ha "
                                            "una riga più lunga di 64 KB. La calcolatrice usa "
                                            "le impostazioni predefinite e lascia il file "
                                            "com'è; per ripartire con un file nuovo, spostarlo "
                                            "altrove o cancellarlo."),
                         QString(), Flag_Messaggio::Ok | Flag_Messaggio::Icona_Avviso);
    const QString chiave = Chiave_Impostazioni(config.NOME_PROGRAMMA);
    auto leggi = [&](const char* nome) { return Leggi_Registro(radice, chiave, nome); };
    auto intero = [&](const char* nome, int predefinito) {
        const Risultato<int> r = Converti_Intero(leggi(nome));
        // Missing and unreadable numbers both take the default; the range is not checked here.
        return r.codice > 0 ? r.valore : predefinito;
    };

    const Risultato<Currency> iva = Converti_Valuta(5, leggi("Percentuale_IVA"));
    imp.Percentuale_IVA = iva.codice > 0 ? iva.valore : 20 * UNO;
    imp.Cifre_decimali = intero("Cifre_decimali", 2);
    // A number outside 0..4 is not moved to the nearest limit: 7 gives 2, not 4.
    if (imp.Cifre_decimali < 0 || imp.Cifre_decimali > 4) imp.Cifre_decimali = 2;
    imp.Conversione_si_no = intero("Conversione_si_no", 1);
    imp.Numero_conversione = intero("Numero_conversione", 0);
    // A stored language other than the two the program speaks takes the
    // default, as a missing one does.
    imp.Lingua_attuale =
        config.UTILIZZA_ULTIMA_LINGUA_SALVATA_ON ? leggi("Lingua_attuale") : QString();
    if (imp.Lingua_attuale != LINGUA_ITALIANO && imp.Lingua_attuale != LINGUA_INGLESE)
        imp.Lingua_attuale = config.LINGUA_DEFAULT;
    imp.Tipo_conversione = intero("Tipo_conversione", 1);
    imp.Tipo_colorazione =
        config.UTILIZZA_ULTIMO_COLORE_SALVATO_ON ? leggi("Tipo_colorazione") : QString();
    if (imp.Tipo_colorazione.isEmpty()) imp.Tipo_colorazione = config.COLORAZIONE_DEFAULT;
    imp.Stay_on_top = intero("Stay_on_top", 1);
    imp.Chiedi_conferma_esc = intero("Chiedi_conferma_esc", 1);
    imp.vis_banner = config.vis_banner_iniziale;
    imp.vis_tastiera = config.vis_tastiera_iniziale;
    // Without this flag the window opens in the start size of the settings text, even if other
    // values are stored.
    if (config.UTILIZZA_TASTIERA_BANNER_SALVATI_ON) {
        imp.vis_banner = intero("vis_banner", config.vis_banner_iniziale);
        imp.vis_tastiera = intero("vis_tastiera", config.vis_tastiera_iniziale);
    }
    // The order here, left, top, width, height, must match the indices used below.
    const Risultato<int> posizione[] = {
        Converti_Intero(leggi("Ultima_pos_Left")), Converti_Intero(leggi("Ultima_pos_Top")),
        Converti_Intero(leggi("Ultima_pos_Width")), Converti_Intero(leggi("Ultima_pos_Height"))};
    imp.Posizione_Valida = true;
    // One missing number makes the whole position invalid. The four fields are filled all the
    // same, so Posizione_Valida must be tested before they are used.
    for (const Risultato<int>& p : posizione) imp.Posizione_Valida &= p.codice > 0;
    imp.Ultima_pos_Left = posizione[0].valore;
    imp.Ultima_pos_Top = posizione[1].valore;
    imp.Ultima_pos_Width = posizione[2].valore;
    imp.Ultima_pos_Height = posizione[3].valore;

    const QList<TConversione> predefinite = Conversioni_Predefinite();
    // The default list fixes how many conversions there are, and must be in place before the loop
    // because Leggi_Conversione refuses an index outside it.
    imp.Conversioni = predefinite;
    for (int i = 0; i < predefinite.size(); ++i)
        if (Leggi_Conversione(radice, chiave, imp, i) < 1) imp.Conversioni[i] = predefinite[i];
}

// Writes the fields whatever the flags in config say, so a language or colouring is stored even in
// an edition that does not read it back. Each name must be spelled as in Leggi_Impostazioni, or
// the value falls back to its default at the next start.
void Salva_Impostazioni(const TImpostazioni& imp, const TConfigurazione& config) {
    Radice_Registro radice;
    const QString chiave = Chiave_Impostazioni(config.NOME_PROGRAMMA);
    auto scrivi = [&](const char* nome, const QString& testo) {
        Scrivi_Registro(radice, chiave, nome, testo);
    };
    auto numero = [&](const char* nome, int valore) { scrivi(nome, QString::number(valore)); };

    // Stored as text that Converti_Valuta has to read back at the next start.
    scrivi("Percentuale_IVA", Forma_Semplice(imp.Percentuale_IVA));
    numero("Cifre_decimali", imp.Cifre_decimali);
    numero("Conversione_si_no", imp.Conversione_si_no);
    numero("Numero_conversione", imp.Numero_conversione);
    numero("Tipo_conversione", imp.Tipo_conversione);
    scrivi("Tipo_colorazione", imp.Tipo_colorazione);
    scrivi("Lingua_attuale", imp.Lingua_attuale);
    numero("vis_banner", imp.vis_banner);
    numero("vis_tastiera", imp.vis_tastiera);
    for (int i = 0; i < imp.Conversioni.size(); ++i) Salva_Conversione(radice, chiave, imp, i);
    numero("Stay_on_top", imp.Stay_on_top);
    numero("Chiedi_conferma_esc", imp.Chiedi_conferma_esc);
    numero("Ultima_pos_Left", imp.Ultima_pos_Left);
    numero("Ultima_pos_Top", imp.Ultima_pos_Top);
    numero("Ultima_pos_Width", imp.Ultima_pos_Width);
    numero("Ultima_pos_Height", imp.Ultima_pos_Height);
    radice.Sincronizza();  // write failures are not reported
}
