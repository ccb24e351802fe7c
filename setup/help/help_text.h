// The texts the help program shows, one per language, with its status bar's words. The
// help program puts the folder that holds the programs in place of @BIN@. No line of a text
// is longer than 80 columns with the play build's folder (build-play/bin) there; the pager
// wraps them further in a narrower terminal.
#pragma once

#include <string>

namespace help {

// Four pointers to string literals. The instances below are constexpr, so nothing is owned or
// freed, and their fields are filled in this order: text, lines, of, keys.
struct HelpText {
    const char* text;
    const char* lines;  // the status bar: "<lines> 1-23 <of> 60   <keys>"
    // The word between the shown range and the total, as in "1-23 of 60".
    const char* of;
    // The key hints, placed three spaces after the total.
    const char* keys;
};

// The text with `folder` in place of @BIN@.
inline std::string text_with_folder(const HelpText& t, const std::string& folder) {
    // A copy of the text, because the literal itself cannot be changed.
    std::string text = t.text;
    // The search resumes just after the inserted folder, so a folder that itself holds "@BIN@" is
    // not replaced again and cannot loop. With "build-play/bin", "@BIN@/setup" becomes
    // "build-play/bin/setup": `at` goes from 0 to 14, and the next search starts there.
    for (size_t at = 0; (at = text.find("@BIN@", at)) != std::string::npos; at += folder.size())
        text.replace(at, 5, folder);
    return text;
}

// The status bar for lines `first` to `last` of `total`; it fits an 80-column terminal.
inline std::string status_line(const HelpText& t, int first, int last, int total) {
    return " " + std::string(t.lines) + " " + std::to_string(first) + "-" + std::to_string(last) + " " + t.of +
           " " + std::to_string(total) + "   " + t.keys + " ";
}

// A raw string literal, so the line breaks and spaces are taken exactly as written and the text
// ends with a newline. Each @BIN@ is 5 columns but grows by 9 when "build-play/bin" (14 columns)
// replaces it, so the lines that hold it must leave that room. After the text come the status
// bar's three words, in field order.
inline constexpr HelpText kEnglish = {R"(RIZUROV - HOW TO INSTALL, SET UP AND PLAY

Installing
  On a Debian machine, from the project's folder:
      bash tools/play.sh plombar
  installs the packages the build needs, builds the programs and their data
  (the first build takes some minutes) and plays PLOMBAR in a window. The
  programs are then in build-play/bin.

The setup program (it started this help)
  @BIN@/setup chooses the sound card, the language of its texts and,
  when it runs from a CD, copies the game's files to the hard disk.
    Arrow keys    move in a menu          Enter   choose
    Esc           back (in the main menu: Exit and Save)
    Ctrl+C        leave without saving
  The terminal should be at least 80 columns by 24 rows (the 25th shows the
  bottom bar); a smaller one shows the top of the screen and says that it is
  too small.
  Drive C: is the folder RIZUROV_DRIVE_C names, else a folder of your own data
  folder; drive D: is the folder of the programs.
  The card you choose is recorded in SOUNDCRD.INF. With "No Sound" the tables
  play silently; with "PC Speaker" they play their effects on the computer's
  own speaker; a sound card plays them through the sound driver.

Starting a table
      @BIN@/rizurov TABLE [options]
  The tables: QUORVEL, BRASKETT, TEMLOW, MURREL, GRELLIN, HESKETT, ZIRAWEN,
  DELVANE, PLOMBAR, VORLAN, KESTRILL (any case).
    --players N    1 to 4 players            --demo       the table plays alone
    --balls N      1 to 9 balls per player   --slope N    -1, 0 or 1
    --no-sound     no sound effects          --music      music on
    --speaker      without the sound driver (effects on the PC speaker)
    --scale N      the picture at N times 320x240   --fit   stretch to 4:3
    --fullscreen   full screen (Alt+Enter switches) --no-audio   silent
  This version has no music: the tables play sound effects only.
  rizurov --help lists every option. When the game ends the launcher prints
  the scores in the terminal.

Playing
  Shift keys (or X and full stop, or the arrow keys)  the flippers
  Space or Ctrl      pull the plunger; it launches when you let go
  Z, comma, slash    nudge the table (too much tilts it)
  Up and Down        look over the table before the launch
  Enter              hide or show the display strip
  P                  pause                  T   ball tracking speed
  M and S            music (there is none) and sound effects on or off
  Esc or Q           asks whether to quit (Y leaves, N plays on)
  The window stands still while it is not in front.

Each table has its own rules: hit the targets the display strip names, light
the lanes, and keep the ball in play for the bonus at the end of each ball.
)",
                                      "Lines", "of", "Space/PgDn: on   PgUp: back   Esc: leave"};

// The same sections and option table as the English text, with lines broken at different words so
// each stays within the width once @BIN@ is replaced. The key hints are separated by two spaces,
// not three, which keeps the longer German key names on the status bar.
inline constexpr HelpText kGerman = {R"(RIZUROV - INSTALLIEREN, EINRICHTEN UND SPIELEN

Installieren
  Auf einem Debian-Rechner, im Ordner des Projekts:
      bash tools/play.sh plombar
  installiert die Pakete, die der Bau braucht, baut die Programme und ihre
  Daten (der erste Bau dauert einige Minuten) und spielt PLOMBAR in einem
  Fenster. Die Programme liegen danach in build-play/bin.

Das Einrichtungsprogramm (es hat diese Hilfe aufgerufen)
  @BIN@/setup wählt die Soundkarte und die Sprache seiner Texte und
  kopiert, wenn es von einer CD läuft, die Dateien des Spiels auf die
  Festplatte.
    Pfeiltasten   im Menü bewegen          Enter   auswählen
    Esc           zurück (im Hauptmenü: Beenden und Speichern)
    Strg+C        beenden ohne zu speichern
  Das Terminal sollte mindestens 80 Spalten und 24 Zeilen groß sein (die 25.
  zeigt die untere Leiste); ein kleineres zeigt den oberen Teil des
  Bildschirms und sagt, dass es zu klein ist.
  Laufwerk C: ist der Ordner, den RIZUROV_DRIVE_C nennt, sonst ein Ordner in
  Ihrem Datenordner; Laufwerk D: ist der Ordner der Programme.
  Die gewählte Karte wird in SOUNDCRD.INF festgehalten. Mit "No Sound" spielen
  die Tische stumm, mit "PC Speaker" kommen ihre Effekte aus dem eingebauten
  Lautsprecher des Rechners; eine Soundkarte spielt sie über den Soundtreiber.

Einen Tisch starten
      @BIN@/rizurov TISCH [Optionen]
  Die Tische: QUORVEL, BRASKETT, TEMLOW, MURREL, GRELLIN, HESKETT, ZIRAWEN,
  DELVANE, PLOMBAR, VORLAN, KESTRILL (Groß- oder Kleinschreibung gleich).
    --players N    1 bis 4 Spieler           --demo       Tisch spielt allein
    --balls N      1 bis 9 Kugeln je Spieler --slope N    -1, 0 oder 1
    --no-sound     ohne Soundeffekte         --music      Musik an
    --speaker      ohne Soundtreiber (Effekte aus dem PC-Lautsprecher)
    --scale N      das Bild N-mal 320x240    --fit        auf 4:3 strecken
    --fullscreen   Vollbild (Alt+Enter wechselt)   --no-audio   stumm
  Diese Version hat keine Musik: die Tische spielen nur Soundeffekte.
  rizurov --help zeigt jede Option. Am Ende des Spiels zeigt der Starter die
  Punkte im Terminal.

Spielen
  Umschalttasten (oder X und Punkt, oder die Pfeiltasten)  die Flipper
  Leertaste oder Strg   den Kolben ziehen; er schießt, wenn Sie loslassen
  Z, Komma, Schrägstrich  den Tisch anstoßen (zu viel bringt TILT)
  Auf und Ab         den Tisch vor dem Abschuss ansehen
  Enter              die Anzeigeleiste aus- oder einblenden
  P                  Pause                  T   Tempo der Kugelverfolgung
  M und S            Musik (es gibt keine) und Soundeffekte an oder aus
  Esc oder Q         fragt, ob Sie aufhören wollen (Y beendet, N spielt fort)
  Das Fenster steht still, solange es nicht vorne ist.

Jeder Tisch hat seine eigenen Regeln: treffen Sie die Ziele, die die
Anzeigeleiste nennt, zünden Sie die Bahnen an und halten Sie die Kugel im
Spiel, für den Bonus am Ende jeder Kugel.
)",
                                     "Zeilen", "von", "Leertaste/Bild ab: weiter  Bild auf: zurück  Esc: Ende"};

// The same layout as the other languages. Lines that hold @BIN@ still need the 9 extra columns its
// replacement takes, and the option table keeps its two-column form.
inline constexpr HelpText kFrench = {R"(RIZUROV - INSTALLER, CONFIGURER ET JOUER

Installer
  Sur une machine Debian, dans le dossier du projet :
      bash tools/play.sh plombar
  installe les paquets dont la construction a besoin, construit les
  programmes et leurs données (la première construction prend quelques
  minutes) et lance PLOMBAR dans une fenêtre. Les programmes sont ensuite
  dans build-play/bin.

Le programme de configuration (celui qui a ouvert cette aide)
  @BIN@/setup choisit la carte son et la langue de ses textes et,
  quand il tourne depuis un CD, copie les fichiers du jeu sur le disque dur.
    Flèches       se déplacer dans un menu     Entrée   choisir
    Échap         retour (dans le menu principal : Quitter et enregistrer)
    Ctrl+C        quitter sans enregistrer
  Le terminal doit avoir au moins 80 colonnes et 24 lignes (la 25e montre la
  barre du bas) ; un terminal plus petit montre le haut de l'écran et dit
  qu'il est trop petit.
  Le lecteur C: est le dossier que nomme RIZUROV_DRIVE_C, sinon un dossier de
  votre dossier de données ; le lecteur D: est le dossier des programmes.
  La carte choisie est notée dans SOUNDCRD.INF. Avec "No Sound" les tables
  jouent en silence ; avec "PC Speaker" leurs effets passent par le
  haut-parleur de l'ordinateur ; une carte son les joue par le pilote son.

Lancer une table
      @BIN@/rizurov TABLE [options]
  Les tables : QUORVEL, BRASKETT, TEMLOW, MURREL, GRELLIN, HESKETT, ZIRAWEN,
  DELVANE, PLOMBAR, VORLAN, KESTRILL (majuscules ou minuscules).
    --players N    1 à 4 joueurs             --demo       la table joue seule
    --balls N      1 à 9 billes par joueur   --slope N    -1, 0 ou 1
    --no-sound     sans effets sonores       --music      musique
    --speaker      sans le pilote son (effets sur le haut-parleur du PC)
    --scale N      l'image à N fois 320x240  --fit        étirée en 4:3
    --fullscreen   plein écran (Alt+Entrée bascule)  --no-audio   muet
  Cette version n'a pas de musique : les tables ne jouent que les effets.
  rizurov --help donne toutes les options. À la fin de la partie, le lanceur
  affiche les scores dans le terminal.

Jouer
  Touches Maj (ou X et point, ou les flèches)  les flippers
  Espace ou Ctrl     tirer le lanceur ; la bille part quand vous lâchez
  Z, virgule, barre oblique  secouer la table (trop la met en TILT)
  Haut et Bas        regarder la table avant le lancement
  Entrée             cacher ou montrer le bandeau d'affichage
  P                  pause                  T   vitesse du suivi de la bille
  M et S             musique (il n'y en a pas) et effets sonores
  Échap ou Q         demande s'il faut quitter (Y quitte, N continue)
  La fenêtre s'arrête tant qu'elle n'est pas au premier plan.

Chaque table a ses propres règles : touchez les cibles que nomme le bandeau,
allumez les couloirs et gardez la bille en jeu pour le bonus de fin de bille.
)",
                                     "Lignes", "sur", "Espace/Pg suiv : suite  Pg préc : retour  Échap : fin"};

// The last of the four languages, with the same sections and option table as the English text. Its
// status bar words follow the text, in the order lines, of, keys.
inline constexpr HelpText kSpanish = {R"(RIZUROV - INSTALAR, CONFIGURAR Y JUGAR

Instalar
  En una máquina Debian, en la carpeta del proyecto:
      bash tools/play.sh plombar
  instala los paquetes que necesita la compilación, compila los programas y
  sus datos (la primera compilación tarda unos minutos) y juega PLOMBAR en
  una ventana. Después los programas están en build-play/bin.

El programa de configuración (el que ha abierto esta ayuda)
  @BIN@/setup elige la tarjeta de sonido y el idioma de sus textos y,
  cuando se ejecuta desde un CD, copia los archivos del juego al disco duro.
    Flechas       moverse en un menú       Intro   elegir
    Esc           volver (en el menú principal: Salir y guardar)
    Ctrl+C        salir sin guardar
  El terminal debe tener al menos 80 columnas y 24 filas (la 25 muestra la
  barra de abajo); uno más pequeño muestra la parte de arriba de la pantalla
  y dice que es demasiado pequeño.
  La unidad C: es la carpeta que indica RIZUROV_DRIVE_C, si no una carpeta de
  su carpeta de datos; la unidad D: es la carpeta de los programas.
  La tarjeta elegida se guarda en SOUNDCRD.INF. Con "No Sound" las mesas
  juegan en silencio; con "PC Speaker" sus efectos suenan en el altavoz del
  ordenador; una tarjeta de sonido los toca con el controlador de sonido.

Empezar una mesa
      @BIN@/rizurov MESA [opciones]
  Las mesas: QUORVEL, BRASKETT, TEMLOW, MURREL, GRELLIN, HESKETT, ZIRAWEN,
  DELVANE, PLOMBAR, VORLAN, KESTRILL (mayúsculas o minúsculas).
    --players N    1 a 4 jugadores           --demo       la mesa juega sola
    --balls N      1 a 9 bolas por jugador   --slope N    -1, 0 o 1
    --no-sound     sin efectos de sonido     --music      música
    --speaker      sin el controlador de sonido (efectos en el altavoz del PC)
    --scale N      la imagen a N veces 320x240    --fit   estirada a 4:3
    --fullscreen   pantalla completa (Alt+Intro cambia)   --no-audio   mudo
  Esta versión no tiene música: las mesas solo tocan efectos de sonido.
  rizurov --help muestra todas las opciones. Al final de la partida el
  lanzador muestra las puntuaciones en el terminal.

Jugar
  Teclas Mayús (o X y punto, o las flechas)  los flippers
  Espacio o Ctrl     tirar del lanzador; la bola sale al soltar
  Z, coma, barra     empujar la mesa (demasiado provoca TILT)
  Arriba y Abajo     mirar la mesa antes del lanzamiento
  Intro              ocultar o mostrar la franja del marcador
  P                  pausa                  T   velocidad del seguimiento
  M y S              música (no hay) y efectos de sonido
  Esc o Q            pregunta si quiere salir (Y sale, N sigue jugando)
  La ventana se detiene mientras no está delante.

Cada mesa tiene sus propias reglas: acierte los blancos que indica el
marcador, encienda los pasillos y mantenga la bola en juego para el bono al
final de cada bola.
)",
                                      "Líneas", "de", "Espacio/AvPág: seguir   RePág: volver   Esc: salir"};

}  // namespace help
