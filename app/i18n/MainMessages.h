/*
 * Holds the texts shown in the windows, dialogs and command line as public strings, initialised in
 * place, with a few lookups that turn a code into its word. Entries() pairs keys with pointers to
 * strings, so a replacement written through such a pointer changes the text where it is read. The
 * pointers belong to the object Entries() was called on: it has to outlive them, and a copy of it
 * has its own strings that they do not reach. Many texts carry %s and %d marks for values supplied
 * when they are shown, so a replacement has to keep their number, kind and order.
 */
#pragma once
// The program's run-time texts. Each is a keyed message with a French default; a language
// file replaces a text by naming its key. Code reads the member each time it shows a text,
// so a language applied later is seen at once.

#include "platform/messages/FormatMessage.h"
#include "platform/phototime/DateSources.h"

#include <QList>
#include <QString>
#include <utility>
#include <vector>

// A new object is usable at once, since the in-class initialisers fill the texts before a language
// file is applied. A new text needs its member here and also a pair in Entries() if a language
// file is to replace it by key. The members are public and writable, so nothing here stops a
// caller from changing a text by accident.
struct TMainMessages {
    QString Photos = QStringLiteral("Photos");
    QString Photo = QStringLiteral("Photo");
    // The French unit symbol, for megaoctets. The number and the space before it are not part of
    // the text, so the code that shows a size has to supply them.
    QString MegaBytes = QStringLiteral("Mo");
    QString AllFilesMarrowbyTools = QStringLiteral("Tous fichiers MarrowbyTools");
    QString FileNotAvailable = QStringLiteral("Type de fichier Invalide");
    QString UnknwownPlugin = QStringLiteral("Plugin Inconnu");
    // The space at the end belongs to the text: it keeps the last word apart from anything joined
    // after it. An editor or translation tool that trims strings would remove it.
    QString ProjectModified = QStringLiteral("Le projet a été modifié ");
    QString Saveit = QStringLiteral("Voulez-vous enregistrer le fichier?");
    QString NewProject = QStringLiteral("Nouveau projet");
    QString LanguageChange = QStringLiteral("Les changements seront appliqués au prochain lancement de l'application");
    QString JobCanceled = QStringLiteral("Opération interrompue");
    QString RunStep = QStringLiteral("Avancement de l'étape");
    // The slot is %s, not %d, so it takes text, and the plural wording around it is fixed. A
    // caller holding a number has to turn it into text first.
    QString ErrorFileMissing = QStringLiteral("fichiers %s absents");
    QString IsAddOldProjectFiles = QStringLiteral("Voulez-vous ajouter les fichiers du projet précédement ouvert?");
    QString MsgDlgWarning = QStringLiteral("Avertissement");
    QString MsgDlgError = QStringLiteral("Erreur");
    QString MsgDlgInformation = QStringLiteral("Information");
    QString MsgDlgConfirm = QStringLiteral("Confirmation");
    // In Qt button texts, & marks the next letter as the keyboard shortcut and is not displayed.
    // The defaults use O, N, C and E for Oui, Non, Copier and Enregistrer, so these buttons can
    // share a box without a clash. A translation should choose letters that also differ from one
    // another.
    QString MsgDlgYes = QStringLiteral("&Oui");
    QString MsgDlgNo = QStringLiteral("&Non");
    QString MsgDlgOK = QStringLiteral("OK");
    QString MsgDlgCancel = QStringLiteral("Annuler");
    // A long message's box: its list copied or saved as text.
    QString MsgDlgCopy = QStringLiteral("&Copier");
    // The ellipsis is the usual sign that the button asks for something more before acting, here
    // the file to save to.
    QString MsgDlgSave = QStringLiteral("&Enregistrer…");
    QString MsgDlgSaveTitle = QStringLiteral("Enregistrer le message");
    // This has the form of a Qt file dialog filter: the words are free to translate, but the
    // pattern in parentheses is what selects the files and has to stay as it is.
    QString MsgDlgTextFiles = QStringLiteral("Fichiers texte (*.txt)");
    QString MsgDlgSaveFailed = QStringLiteral("Impossible d'enregistrer le fichier %s");
    // The plural form, with its parentheses included. OneFile takes the same %d, so a caller can
    // pick either text and pass the same count: 12 gives "(12 fichiers)" and 1 gives "(1
    // fichier)".
    QString NbFiles = QStringLiteral("(%d fichiers)");
    QString OneFile = QStringLiteral("(%d fichier)");
    QString HourTimeUnit = QStringLiteral("Hours");
    // The count and the shift are %s, not %d, so both arrive already written as text and the
    // caller decides whether the shift shows a sign. With 12 and +3600 the line ends "12 photo(s),
    // décalage +3600 s".
    QString CameraClockLine = QStringLiteral("%s : %s photo(s), décalage %s s");
    // The check before a run ("Vérifier").
    QString PlanNoProblem = QStringLiteral("Aucun problème : la génération peut commencer.");
    // A heading: it ends in a colon because the problems are listed after it. PlanNoProblem is a
    // full sentence for the opposite case and takes no list.
    QString PlanProblems = QStringLiteral("La génération rencontrera ces problèmes :");
    // A fragment without a subject or a capital, meant to stand beside a problem and say that this
    // one halts the run. A translation should remain a fragment too.
    QString PlanStops = QStringLiteral("arrête la génération");
    QString GenerateProject = QStringLiteral("Générer le projet");  // the new-project dialog's title before a run
    QString AddingPhotos = QStringLiteral("Ajout des photos : %d éléments lus");  // a large drop's progress
    // Taking a run back from its journal.
    QString UndoMovedBack = QStringLiteral("%s remis à sa place : %s");
    // The undo messages report one operation each, and their first slot is the file or folder
    // concerned. This one is for a file that goes away, while UndoMovedBack has a second slot for
    // the place a file returns to.
    QString UndoCopyRemoved = QStringLiteral("%s supprimé");
    QString UndoOriginalRestored = QStringLiteral("%s rétabli depuis l'original gardé");
    QString UndoReplacedRestored = QStringLiteral("%s rétabli (la génération l'avait remplacé)");
    QString UndoFolderRemoved = QStringLiteral("Répertoire %s supprimé");
    QString UndoFolderMade = QStringLiteral("Répertoire %s recréé");
    // The single slot takes a whole text, so a description of an operation can follow the prefix
    // when an undo is listed without being carried out.
    QString UndoWouldDo = QStringLiteral("À faire : %s");
    // One of the cases where an undo leaves a file alone: its content is no longer what the run
    // left, and reverting it would lose the later change.
    QString UndoChanged = QStringLiteral("%s a changé depuis la génération : laissé tel quel");
    // The order of the slots matters: first the name that is already occupied, then the file that
    // is therefore not put back there. Swapping them in a translation would reverse the meaning.
    QString UndoInTheWay = QStringLiteral("%s existe déjà : %s n'y est pas remis");
    QString UndoMissing = QStringLiteral("%s n'existe plus : rien à remettre");
    QString UndoNotEmpty = QStringLiteral("Répertoire %s non vide : gardé");
    QString UndoFailed = QStringLiteral("%s : échec (%s)");
    // The first slot is the copy that is kept, the second its source. Removing a copy is harmless
    // while the source is intact; once that is gone or changed, the copy may be all that remains,
    // hence the refusal.
    QString UndoLastCopy = QStringLiteral("%s gardé : sa source %s a disparu ou changé, c'est peut-être la dernière copie");
    QString UndoTemporaryRemoved = QStringLiteral("Fichier temporaire %s supprimé");
    QString UndoManifestRemoved = QStringLiteral("Manifeste %s supprimé");
    // The first slot is the journal line, passed as text, and the second the reason. The UndoLine
    // texts below are written to fit there, without a capital or a full stop: "Ligne 12 : modifiée
    // depuis son écriture".
    QString UndoRefused = QStringLiteral("Ligne %s : %s");
    QString UndoLineDamaged = QStringLiteral("modifiée depuis son écriture");
    QString UndoLineUnreadable = QStringLiteral("n'est pas une ligne de journal d'annulation");
    QString UndoLineOutOfPlace = QStringLiteral("répétée ou hors de sa place");
    // Unlike its neighbours, this reason has a slot of its own, for the path that lies outside the
    // run's folders. It has to be filled before the result is placed in UndoRefused.
    QString UndoLineOutside = QStringLiteral("nomme %s, hors des dossiers de la génération");
    QString UndoLineUnplaced = QStringLiteral("n'appartient à aucune opération de la génération");
    QString UndoLineUnfinished = QStringLiteral("opération inachevée alors que la génération a continué");
    // The whole journal is rejected, not just the bad line: the text promises that nothing was
    // undone, so it suits only a check that finishes before the first operation is reverted.
    QString UndoRefusedSummary = QStringLiteral("Le journal %s n'est pas fiable : rien n'a été annulé");
    QString UndoNoJournal = QStringLiteral("Aucune génération à annuler");
    QString UndoUnreadable = QStringLiteral("Le journal %s ne peut pas être lu : %s");
    // The three slots are when the run took place, its project and the kind of run. The last is
    // the word from UndoActionWord(), so a copy run ends the question with "copie) ?".
    QString UndoQuestion = QStringLiteral("Annuler la génération du %s (projet %s, %s) ?");
    // The count done comes first, the count left aside second. With 12 and 3 the text reads "12
    // opération(s) faite(s), 3 laissée(s) de côté". UndoDrySummary takes the same two counts in
    // the same order, worded for operations not yet carried out.
    QString UndoSummary = QStringLiteral("Génération annulée : %d opération(s) faite(s), %d laissée(s) de côté");
    QString UndoDrySummary = QStringLiteral("%d opération(s) à faire, %d à laisser de côté");
    // A value the project file could not give back as it is.
    QString ValueLineBreak = QStringLiteral("La valeur %s contient un saut de ligne, qu'un fichier projet ne peut pas garder : "
                                           "elle est refusée");
    // The text needs a "=" to split a name from its value, so a line without one is refused rather
    // than stored under a guessed name.
    QString ValueWithoutEquals = QStringLiteral("La ligne de valeurs \"%s\" n'a pas de \"=\" : elle est refusée");
    QString ValueReservedName = QStringLiteral("Le nom de valeur %s est réservé au fichier projet : la valeur est refusée");
    // The first slot is the file that another program changed, the second the different file now
    // holding the project. Neither version is lost, but the user has to learn the new name, so
    // both slots matter.
    QString ProjectSavedBeside = QStringLiteral("Le fichier projet %s a été modifié par un autre programme depuis sa lecture : "
                                               "il est laissé tel quel et le projet est enregistré sous %s");
    QString UndoProjectRestored = QStringLiteral("Le projet est remis tel qu'il était avant la génération");
    QString UndoProjectFileRestored = QStringLiteral("Fichier projet %s remis tel qu'il était avant la génération");
    // The counterpart of UndoProjectFileRestored: a project file edited since the run is left as
    // it stands, so the undo does not discard that edit.
    QString UndoProjectFileChanged = QStringLiteral("Le fichier projet %s a changé depuis la génération : laissé tel quel");
    QString UndoProjectChangedQuestion = QStringLiteral("Le projet ouvert a changé depuis la génération. "
                                                       "Le remettre tel qu'il était avant la génération ?");
    QString ExplorerFolderNotFound = QStringLiteral("Dossier introuvable : %s");  // the explorer's path box
    // A photo a run must turn and cannot (the rotating copy).
    QString RotateCannotRead = QStringLiteral("Impossible de lire l'image %s");
    QString RotateCannotWrite = QStringLiteral("Impossible d'écrire le fichier %s");
    // Five slots in a fixed order: the image, its two dimensions, the longest side allowed, then
    // the limit in megapixels. There are two limits because an image can be within one and beyond
    // the other: a very long, narrow strip has few pixels in all but too long a side.
    QString RotateTooLarge = QStringLiteral("L'image %s est trop grande pour être tournée (%d × %d pixels ; "
                                            "au plus %d pixels de côté et %d mégapixels)");
    QString RotateReadOnly = QStringLiteral("Le fichier %s est en lecture seule : il n'est pas remplacé");
    // A photo whose turn is refused: the run keeps it unturned and says why.
    QString RotateRefusedTrailer = QStringLiteral("La photo %s n'est pas tournée : les données qui suivent son image "
                                                  "(la vidéo d'une photo animée, une carte de profondeur ou de gain) "
                                                  "ne pourraient pas rester justes ; elle est gardée telle quelle");
    // The adjacent string pieces are joined at compile time with nothing added between them, so
    // the space at the end of a piece is what separates the words. Keep it when rewrapping a long
    // text.
    QString RotateRefusedStructure = QStringLiteral("La photo %s n'est pas tournée : sa structure TIFF ne peut pas "
                                                    "être gardée entière ; elle est gardée telle quelle");
    // Why the rotation commands are disabled on a photo (their hint).
    QString RotationNeverRewritten = QStringLiteral("Rotation impossible pour %s : les fichiers %s ne sont jamais réécrits");
    // The slot names the file. Here the obstacle is the type of project, whereas
    // RotationNeverRewritten blames the kind of file and has a second slot to name that kind.
    QString RotationNotSupported = QStringLiteral("Rotation impossible pour %s : ce type de projet ne tourne pas ce type de fichier");
    // The kind names fit the second slot of RotationNeverRewritten, as in "les fichiers RAW ne
    // sont jamais réécrits". KindVideo is in lower case because it lands in the middle of that
    // sentence.
    QString KindRaw = QStringLiteral("RAW");
    QString KindHeif = QStringLiteral("HEIF");
    QString KindVideo = QStringLiteral("vidéo");
    // A photo's date taken and where it came from, in its hint and the status bar.
    QString DateHint = QStringLiteral("Date : %s (%s)");
    // The explorer's details column of that date and its source.
    QString ExplorerDateTaken = QStringLiteral("Date de prise de vue");
    // The command line: its help and its messages.
    QString CliDescription = QStringLiteral("MarrowbyTools : projets de photos. Sans option, le programme ouvre la "
                                            "fenêtre (avec PROJET s'il est donné).\n"
                                            "Avec --generate, il exécute un projet enregistré sans fenêtre ; « "
                                            "organise SOURCE... --target DOSSIER »\n"
                                            "construit d'abord le projet à partir de dossiers et de photos (comme un "
                                            "dépôt sur l'arbre) puis l'exécute.\n"
                                            "Les lignes du journal vont sur la sortie standard (genre<TAB>texte), "
                                            "messages et questions sur l'erreur standard.\n"
                                            "Codes de sortie : 0 succès, 1 la génération s'est arrêtée sur une erreur"
                                            " ou un conflit (ou le plan a un\n"
                                            "problème sur lequel la règle s'arrête), 2 mauvais usage ou projet "
                                            "illisible.");
    QString CliProjectArgument = QStringLiteral("Un fichier projet à ouvrir dans la fenêtre, ou « organise » et les "
                                                "dossiers et photos à organiser.");
    // The capitalised words in the option help, such as PROJET, refer to the value names shown
    // beside the options (CliValueProject and the others). Translate both together, or the help
    // will speak of a value it does not show.
    QString CliGenerate = QStringLiteral("Exécute PROJET sans fenêtre (le lit, lie son plug-in, l'exécute).");
    QString CliDryRun = QStringLiteral("Affiche le plan (source → cible) et chaque problème que la génération "
                                       "rencontrerait ; ne touche à rien.");
    QString CliJson = QStringLiteral("Avec --dry-run : affiche le plan en JSON.");
    QString CliTarget = QStringLiteral("Dossier cible des copies et déplacements (par défaut pour --generate : le "
                                       "dossier des réglages, groupe Ren).");
    // The words copy, rename and move are what the user types; the French in parentheses only
    // explains them. A translation changes the explanation and keeps the words. CliUnknownAction
    // lists the same three, so the two texts have to change together.
    QString CliAction = QStringLiteral("Pour cette génération seulement : copy (copier), rename (renommer) ou move "
                                       "(déplacer) ; par défaut celle du projet.");
    // The accepted words are repeated in CliUnknownPolicy. A policy added or renamed has to appear
    // in both texts, or the help and the error message will contradict each other.
    QString CliPolicy = QStringLiteral("Pour cette génération seulement, quand une cible existe : stop, new-mask, "
                                       "ignore ou replace (par défaut celle du projet).");
    QString CliUpdateProject = QStringLiteral("Réponse à la question « le projet suit-il les copies ? » : yes ou no "
                                              "(yes par défaut).");
    // With stop, one absent photo ends the run before anything is touched; with skip, the rest go
    // ahead and each absent photo is named in a warning. CliMissingStop is the message for the
    // first case and points to the second.
    QString CliMissing = QStringLiteral("Photos du projet absentes du disque : stop (la génération s'arrête avant de "
                                        "toucher à quoi que ce soit, comme le dit le plan) ou skip (elle continue "
                                        "sans elles, chacune nommée dans un avertissement). stop par défaut.");
    QString CliNoSave = QStringLiteral("N'enregistre pas le projet avec les chemins qui ont suivi les fichiers.");
    // Operations are undone from the latest to the earliest because a later one may rest on an
    // earlier one: if A became B and then B became C, C has to return to B before B can return to
    // A.
    QString CliUndo = QStringLiteral("Annule la dernière génération (ou celle du journal donné en argument), de la "
                                     "plus récente opération à la plus ancienne ; avec --dry-run, liste seulement ce "
                                     "qui serait fait. Les fichiers modifiés depuis sont laissés tels quels.");
    // The seconds are added to the camera's time: +3600 takes a photo from 14:00:00 to 15:00:00,
    // and -90 takes it to 13:58:30. CliClockValue states the same form and asks for a whole
    // number.
    QString CliClock = QStringLiteral("Pour cette génération seulement, corrige l'horloge d'un appareil : APPAREIL "
                                      "(son modèle EXIF, sa marque et son modèle, ou son numéro de série) et les "
                                      "secondes à ajouter, par exemple « Canon EOS 80D=+3600 » ; répétable, après les"
                                      " corrections du projet.");
    QString CliMask = QStringLiteral("Avec organise : nomme les photos par le masque de ce nom (sans masque ni "
                                     "formule, elles gardent leur nom).");
    // The single quotes around the example are for the shell: without them a POSIX shell would end
    // the command at the semicolon and strip the double quotes that the formula needs.
    QString CliFormula = QStringLiteral("Avec organise : nomme les photos par cette formule, par exemple "
                                        "'FormatDate(\"yyyy-mm-dd\";DATETAKEN)'.");
    // The gap is counted from the first photo of the current folder, not from the previous photo.
    // With gap:6 and photos at 08:00, 13:00 and 15:00, the second stays in the folder (5 hours)
    // and the third opens a new one (7 hours), though it follows the second by only 2.
    QString CliClassify = QStringLiteral("Avec organise : range d'abord les photos dans des dossiers de date, un par "
                                         "jour, semaine, mois ou année, ou un nouveau quand HEURES ont passé depuis "
                                         "la première photo du dossier en cours.");
    QString CliSaveProject = QStringLiteral("Avec organise : écrit le projet construit dans FICHIER (il suit ensuite "
                                            "les fichiers comme celui de --generate).");
    QString CliQuiet = QStringLiteral("N'affiche que les erreurs (ni lignes du journal, ni progression).");
    QString CliVerbose = QStringLiteral("Affiche aussi la ligne de journal de chaque fichier quand la ligne de "
                                        "progression est affichée sur un terminal.");
    QString CliHelp = QStringLiteral("Affiche cette aide et termine.");
    QString CliVersion = QStringLiteral("Affiche la version et termine.");
    // The progress line of a terminal: done, total, rate, bytes done, bytes in all, time left.
    QString CliProgress = QStringLiteral("%s/%s photos, %s photos/s, %s sur %s, reste %s");
    QString CliWatch = QStringLiteral("Avec organise : surveille les dossiers SOURCE et organise chaque nouvelle "
                                      "photo une fois ses fichiers stables, par lots, chacun avec son journal ; "
                                      "Ctrl+C ou une demande d'arrêt termine après le fichier en cours.");
    // A change starts the wait again: with 5 seconds, files that change at 0 s and again at 3 s
    // are not taken before 8 s. This keeps a photo still being copied into the folder from being
    // organised half written.
    QString CliSettle = QStringLiteral("Avec --watch : les secondes pendant lesquelles les fichiers d'une photo "
                                       "doivent rester inchangés avant qu'elle soit prise (5 par défaut).");
    // The first slot is what is being watched, the second the settling time in seconds, already
    // written as text. CliWatchChanging uses the same order, with the changing photo in first
    // place.
    QString CliWatching = QStringLiteral("surveillance de %s : une photo est prise une fois inchangée pendant %s s ; "
                                         "Ctrl+C arrête");
    QString CliWatchChanging = QStringLiteral("%s change : prise une fois inchangée pendant %s s");
    QString CliWatchOptions = QStringLiteral("--watch va avec organise, sans --dry-run ni --save-project.");
    QString CliWatchFolders = QStringLiteral("--watch surveille des dossiers : %s n'en est pas un.");
    QString CliSettleValue = QStringLiteral("--settle prend un nombre de secondes avec --watch, pas « %s ».");
    // The help's names of values.
    QString CliArguments = QStringLiteral("[PROJET | organise SOURCE...]");
    QString CliValueProject = QStringLiteral("PROJET");
    QString CliValueFolder = QStringLiteral("DOSSIER");
    QString CliValueFile = QStringLiteral("FICHIER.mrn");
    QString CliValueName = QStringLiteral("NOM");
    QString CliValueText = QStringLiteral("TEXTE");
    QString CliValueSeconds = QStringLiteral("SECONDES");
    QString CliValueClock = QStringLiteral("APPAREIL=SECONDES");
    // The bars separate alternatives and HEURES stands for a number, as in gap:6. The literal
    // words also appear in CliClassifyValue, so keep the two in step.
    QString CliValueClassify = QStringLiteral("day|week|month|year|gap:HEURES");
    QString CliUnknownMask = QStringLiteral("Aucun masque ne s'appelle « %s ».");
    // The slash is a level separator, not part of a folder name: "yyyy/mm/dd" gives three nested
    // folders under the target, for the year, the month and the day.
    QString CliFolderFormula = QStringLiteral("Pour cette génération seulement, range chaque photo copiée ou déplacée dans les sous-dossiers que donne la formule sous la cible, « / » entre les niveaux, avec les variables de son masque de fichier, par exemple 'FormatDate(\"yyyy/mm/dd\";DATETAKEN)'.");
    QString CliFolderMask = QStringLiteral("Pour cette génération seulement, de même avec la formule d'un masque du dossier des modèles, par son nom.");
    QString CliFolderBoth = QStringLiteral("--folder-formula et --folder-mask ne vont pas ensemble.");
    QString CliFolderFormulaEmpty = QStringLiteral("--folder-formula demande une formule.");
    QString CliFolderMaskEmpty = QStringLiteral("--folder-mask demande un nom de masque.");
    QString CliWindowsNames = QStringLiteral("Pour cette génération seulement, garde chaque nouveau nom aux règles d'un disque Windows, quelle que soit la cible (par défaut le choix du projet).");
    QString CliSeeHelp = QStringLiteral("Lancez « %s --help » pour les options.");
    // The four slots all stand for the program's name, so it has to be supplied four times. The
    // line breaks and leading spaces are the layout shown on the terminal; a translation should
    // keep them.
    QString CliHeadlessWays = QStringLiteral("Sans fenêtre :\n"
                                             "  %s organise SOURCE... --target DOSSIER [--mask NOM] [--dry-run]   "
                                             "organise des dossiers et des photos\n"
                                             "  %s --generate PROJET.mrn [--dry-run]   exécute un projet enregistré "
                                             "(ou affiche seulement son plan)\n"
                                             "  %s --undo [--dry-run]   annule la dernière génération\n"
                                             "  %s --help   toutes les options");
    // DISPLAY and WAYLAND_DISPLAY are the environment variables by which X11 and Wayland programs
    // find their display. The names are literal and stay untranslated, since the user may have to
    // set one of them.
    QString CliNoDisplay = QStringLiteral("%s : pas d'écran (ni DISPLAY ni WAYLAND_DISPLAY n'est défini), la fenêtre "
                                          "ne peut pas s'ouvrir.");
    QString CliUnknownCommand = QStringLiteral("Commande inconnue « %s ».");
    QString CliUndoOptions = QStringLiteral("--undo ne prend que --dry-run et un journal.");
    QString CliOneJournal = QStringLiteral("Un seul journal peut être annulé : %s");
    QString CliOrganiseGenerate = QStringLiteral("organise construit son projet : il ne prend pas --generate.");
    QString CliOrganiseSource = QStringLiteral("organise demande au moins un dossier ou une photo SOURCE.");
    // Renaming is the exception because the photos stay in their folders, while a copy or a move
    // needs a place to go.
    QString CliOrganiseTarget = QStringLiteral("organise demande --target DOSSIER (ou --action rename).");
    QString CliOrganiseOptions = QStringLiteral("--mask, --formula, --classify et --save-project vont avec organise.");
    QString CliMaskAndFormula = QStringLiteral("--mask et --formula ne vont pas ensemble.");
    QString CliMaskEmpty = QStringLiteral("--mask demande un nom et --formula un texte.");
    // The slot repeats the value as it was typed, between French quotation marks, so that an empty
    // or oddly spaced value can still be seen. The other messages about a wrong option value do
    // the same.
    QString CliClassifyValue = QStringLiteral("--classify prend day, week, month, year ou gap:HEURES, pas « %s ».");
    QString CliSaveProjectEmpty = QStringLiteral("--save-project demande un fichier.");
    QString CliGenerateEmpty = QStringLiteral("--generate demande un fichier projet.");
    QString CliRunOptions = QStringLiteral("Les options de génération demandent --generate PROJET ou organise.");
    QString CliUnexpected = QStringLiteral("Argument inattendu avec --generate : %s");
    QString CliOneProject = QStringLiteral("Un seul projet peut être ouvert : %s");
    QString CliJsonDryRun = QStringLiteral("--json va avec --dry-run.");
    QString CliTargetEmpty = QStringLiteral("--target demande un dossier.");
    QString CliUnknownAction = QStringLiteral("Action inconnue « %s » : copy, rename ou move.");
    QString CliUnknownPolicy = QStringLiteral("Règle inconnue « %s » : stop, new-mask, ignore ou replace.");
    QString CliUpdateValue = QStringLiteral("--update-project prend yes ou no, pas « %s ».");
    QString CliMissingValue = QStringLiteral("--missing prend stop ou skip, pas « %s ».");
    QString CliClockValue = QStringLiteral("--clock prend « APPAREIL=SECONDES », un appareil et un nombre entier de "
                                           "secondes comme +3600 ou -90, pas « %s ».");
    QString CliQuietVerbose = QStringLiteral("--quiet et --verbose ne vont pas ensemble.");
    QString CliVerify = QStringLiteral("Pour cette génération seulement : relit chaque copie sur le disque et la compare à l'original (le choix par défaut des copies).");
    QString CliNoVerify = QStringLiteral("Pour cette génération seulement : ne relit pas les copies.");
    QString CliSkipIdentical = QStringLiteral("Pour cette génération seulement : ne copie pas une photo dont les octets sont déjà à son nom cible ou listés dans un manifeste du dossier cible.");
    QString CliSecondTarget = QStringLiteral("Pour cette copie seulement : écrit chaque copie une seconde fois dans DOSSIER (un disque de sauvegarde), sous les mêmes noms, vérifiée de même.");
    QString CliSecondTargetEmpty = QStringLiteral("--second-target demande un dossier.");
    QString CliVerifyNoVerify = QStringLiteral("--verify et --no-verify s'excluent.");
    QString CliNoSuchSource = QStringLiteral("%s : fichier ou dossier introuvable.");
    QString CliNoRenamePlugin = QStringLiteral("Le plug-in de renommage (projets %s) n'est pas installé avec le "
                                               "programme.");
    QString CliNoRunControl = QStringLiteral("Les projets %s ne prennent ni options de génération ni plan.");
    // Shown when neither the command line nor the settings give a folder: CliTarget describes the
    // settings as what --generate falls back on.
    QString CliNoTarget = QStringLiteral("Pas de dossier cible : donnez --target DOSSIER (aucun n'est dans les "
                                         "réglages).");
    QString CliProjectSaved = QStringLiteral("projet enregistré : %s");
    QString CliMissingStop = QStringLiteral("%d photo(s) du projet absente(s) : rien n'a été fait (--missing skip "
                                            "génère sans elles).");
    // Photos a drop leaves out because their folder holds them already: the first, how many.
    QString PhotoAlreadyThere = QStringLiteral("Déjà dans ce dossier, non ajoutée une seconde fois : %s (%d photo(s))");
    // Each date source's name, in the order of DateSources(), keyed by its message key there.
    std::vector<QString> DateSourceTexts = DefaultDateSourceTexts();
    // The result is a reference, not a copy, so use it at once or copy it rather than keeping it
    // beyond this object or across a change of language. The texts follow the order of
    // DateSources(), so the two lists have to change together.
    const QString& DateSourceText(TDateSource source) const;
    // What a plan's problems are called, by their code (TPlanProblem::Code), and a problem's line.
    QString ProblemExists = QStringLiteral("Nom déjà pris");
    // The Problem texts are short labels without slots, so the file or detail concerned has to
    // come from elsewhere on the line. A new problem code needs a label here and a case in
    // ProblemWord(); until then the user sees the raw code.
    QString ProblemClash = QStringLiteral("Même nom pour plusieurs fichiers");
    QString ProblemEmptyName = QStringLiteral("Nom vide");
    QString ProblemDotName = QStringLiteral("Nom réservé");
    QString ProblemControl = QStringLiteral("Caractère interdit");
    QString ProblemTooLong = QStringLiteral("Nom trop long");
    QString ProblemMissingSource = QStringLiteral("Photo absente");
    QString ProblemFormula = QStringLiteral("Erreur dans le masque");
    QString ProblemNoTarget = QStringLiteral("Pas de répertoire de destination");
    QString ProblemNotWritable = QStringLiteral("Destination en lecture seule");
    QString ProblemNoSpace = QStringLiteral("Place insuffisante");
    QString ProblemCannotTurn = QStringLiteral("Rotation impossible");
    QString ProblemHiddenName = QStringLiteral("Nom caché");
    // Some labels, like this one, ProblemClockCorrected and ProblemAlreadyPresent, describe
    // something noticed or adjusted rather than a failure. A label alone therefore does not tell
    // whether the run stops; PlanStops is the text for that.
    QString ProblemChangedName = QStringLiteral("Nom corrigé");
    QString ProblemLostExtension = QStringLiteral("Extension perdue");
    QString ProblemClockCorrected = QStringLiteral("Horloge corrigée");
    QString ProblemFolderName = QStringLiteral("Sous-dossier refusé");
    QString ProblemAlreadyPresent = QStringLiteral("Déjà présente");
    QString ProblemDuplicate = QStringLiteral("Doublon");
    QString PlanProblemLine = QStringLiteral("%s : %s");
    // The word for a problem's code; the code itself for one this catalogue does not know.
    QString ProblemWord(const QString& code) const;
    // The run an undo gives back, as its question names it, by the journal's action.
    QString UndoActionCopy = QStringLiteral("copie");
    QString UndoActionMove = QStringLiteral("déplacement");
    QString UndoActionRename = QStringLiteral("renommage");
    // Turns the action recorded in a journal into the word for UndoQuestion. It returns a QString
    // by value, so the result stays as it is if a language is applied later.
    QString UndoActionWord(const QString& action) const;
    // A folder's content in its hint and the status bar, when it holds folders.
    QString FolderContent = QStringLiteral("(%s)");
    // These counts have no parentheses of their own, unlike NbFiles and OneFile, because
    // FolderContent puts one pair around the finished text. Using NbFiles inside it would double
    // them.
    QString FolderFiles = QStringLiteral("%d fichiers");
    QString FolderOneFile = QStringLiteral("%d fichier");
    QString FolderFolders = QStringLiteral("%d répertoires");
    QString FolderOneFolder = QStringLiteral("%d répertoire");

    // (key, message) in registration order, for the message registry.
    QList<std::pair<QString, QString*>> Entries();

private:
    // Static because it runs while the object is still being built, as the initialiser of
    // DateSourceTexts, and so cannot depend on any other member. It gives each new object its own
    // vector, which a language can then change without touching the defaults.
    static std::vector<QString> DefaultDateSourceTexts();
};

