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

struct TMainMessages {
    QString Photos = QStringLiteral("Photos");
    QString Photo = QStringLiteral("Photo");
    QString MegaBytes = QStringLiteral("Mo");
    QString AllFilesMarrowbyTools = QStringLiteral("Tous fichiers MarrowbyTools");
    QString FileNotAvailable = QStringLiteral("Type de fichier Invalide");
    QString UnknwownPlugin = QStringLiteral("Plugin Inconnu");
    QString ProjectModified = QStringLiteral("Le projet a été modifié ");
    QString Saveit = QStringLiteral("Voulez-vous enregistrer le fichier?");
    QString NewProject = QStringLiteral("Nouveau projet");
    QString LanguageChange = QStringLiteral("Les changements seront appliqués au prochain lancement de l'application");
    QString JobCanceled = QStringLiteral("Opération interrompue");
    QString RunStep = QStringLiteral("Avancement de l'étape");
    QString ErrorFileMissing = QStringLiteral("fichiers %s absents");
    QString IsAddOldProjectFiles = QStringLiteral("Voulez-vous ajouter les fichiers du projet précédement ouvert?");
    QString MsgDlgWarning = QStringLiteral("Avertissement");
    QString MsgDlgError = QStringLiteral("Erreur");
    QString MsgDlgInformation = QStringLiteral("Information");
    QString MsgDlgConfirm = QStringLiteral("Confirmation");
    QString MsgDlgYes = QStringLiteral("&Oui");
    QString MsgDlgNo = QStringLiteral("&Non");
    QString MsgDlgOK = QStringLiteral("OK");
    QString MsgDlgCancel = QStringLiteral("Annuler");
    // A long message's box: its list copied or saved as text.
    QString MsgDlgCopy = QStringLiteral("&Copier");
    QString MsgDlgSave = QStringLiteral("&Enregistrer…");
    QString MsgDlgSaveTitle = QStringLiteral("Enregistrer le message");
    QString MsgDlgTextFiles = QStringLiteral("Fichiers texte (*.txt)");
    QString MsgDlgSaveFailed = QStringLiteral("Impossible d'enregistrer le fichier %s");
    QString NbFiles = QStringLiteral("(%d fichiers)");
    QString OneFile = QStringLiteral("(%d fichier)");
    QString HourTimeUnit = QStringLiteral("Hours");
    QString CameraClockLine = QStringLiteral("%s : %s photo(s), décalage %s s");
    // The check before a run ("Vérifier").
    QString PlanNoProblem = QStringLiteral("Aucun problème : la génération peut commencer.");
    QString PlanProblems = QStringLiteral("La génération rencontrera ces problèmes :");
    QString PlanStops = QStringLiteral("arrête la génération");
    QString GenerateProject = QStringLiteral("Générer le projet");  // the new-project dialog's title before a run
    QString AddingPhotos = QStringLiteral("Ajout des photos : %d éléments lus");  // a large drop's progress
    // Taking a run back from its journal.
    QString UndoMovedBack = QStringLiteral("%s remis à sa place : %s");
    QString UndoCopyRemoved = QStringLiteral("%s supprimé");
    QString UndoOriginalRestored = QStringLiteral("%s rétabli depuis l'original gardé");
    QString UndoReplacedRestored = QStringLiteral("%s rétabli (la génération l'avait remplacé)");
    QString UndoFolderRemoved = QStringLiteral("Répertoire %s supprimé");
    QString UndoFolderMade = QStringLiteral("Répertoire %s recréé");
    QString UndoWouldDo = QStringLiteral("À faire : %s");
    QString UndoChanged = QStringLiteral("%s a changé depuis la génération : laissé tel quel");
    QString UndoInTheWay = QStringLiteral("%s existe déjà : %s n'y est pas remis");
    QString UndoMissing = QStringLiteral("%s n'existe plus : rien à remettre");
    QString UndoNotEmpty = QStringLiteral("Répertoire %s non vide : gardé");
    QString UndoFailed = QStringLiteral("%s : échec (%s)");
    QString UndoLastCopy = QStringLiteral("%s gardé : sa source %s a disparu ou changé, c'est peut-être la dernière copie");
    QString UndoTemporaryRemoved = QStringLiteral("Fichier temporaire %s supprimé");
    QString UndoManifestRemoved = QStringLiteral("Manifeste %s supprimé");
    QString UndoRefused = QStringLiteral("Ligne %s : %s");
    QString UndoLineDamaged = QStringLiteral("modifiée depuis son écriture");
    QString UndoLineUnreadable = QStringLiteral("n'est pas une ligne de journal d'annulation");
    QString UndoLineOutOfPlace = QStringLiteral("répétée ou hors de sa place");
    QString UndoLineOutside = QStringLiteral("nomme %s, hors des dossiers de la génération");
    QString UndoLineUnplaced = QStringLiteral("n'appartient à aucune opération de la génération");
    QString UndoLineUnfinished = QStringLiteral("opération inachevée alors que la génération a continué");
    QString UndoRefusedSummary = QStringLiteral("Le journal %s n'est pas fiable : rien n'a été annulé");
    QString UndoNoJournal = QStringLiteral("Aucune génération à annuler");
    QString UndoUnreadable = QStringLiteral("Le journal %s ne peut pas être lu : %s");
    QString UndoQuestion = QStringLiteral("Annuler la génération du %s (projet %s, %s) ?");
    QString UndoSummary = QStringLiteral("Génération annulée : %d opération(s) faite(s), %d laissée(s) de côté");
    QString UndoDrySummary = QStringLiteral("%d opération(s) à faire, %d à laisser de côté");
    // A value the project file could not give back as it is.
    QString ValueLineBreak = QStringLiteral("La valeur %s contient un saut de ligne, qu'un fichier projet ne peut pas garder : "
                                           "elle est refusée");
    QString ValueWithoutEquals = QStringLiteral("La ligne de valeurs \"%s\" n'a pas de \"=\" : elle est refusée");
    QString ValueReservedName = QStringLiteral("Le nom de valeur %s est réservé au fichier projet : la valeur est refusée");
    QString ProjectSavedBeside = QStringLiteral("Le fichier projet %s a été modifié par un autre programme depuis sa lecture : "
                                               "il est laissé tel quel et le projet est enregistré sous %s");
    QString UndoProjectRestored = QStringLiteral("Le projet est remis tel qu'il était avant la génération");
    QString UndoProjectFileRestored = QStringLiteral("Fichier projet %s remis tel qu'il était avant la génération");
    QString UndoProjectFileChanged = QStringLiteral("Le fichier projet %s a changé depuis la génération : laissé tel quel");
    QString UndoProjectChangedQuestion = QStringLiteral("Le projet ouvert a changé depuis la génération. "
                                                       "Le remettre tel qu'il était avant la génération ?");
    QString ExplorerFolderNotFound = QStringLiteral("Dossier introuvable : %s");  // the explorer's path box
    // A photo a run must turn and cannot (the rotating copy).
    QString RotateCannotRead = QStringLiteral("Impossible de lire l'image %s");
    QString RotateCannotWrite = QStringLiteral("Impossible d'écrire le fichier %s");
    QString RotateTooLarge = QStringLiteral("L'image %s est trop grande pour être tournée (%d × %d pixels ; "
                                            "au plus %d pixels de côté et %d mégapixels)");
    QString RotateReadOnly = QStringLiteral("Le fichier %s est en lecture seule : il n'est pas remplacé");
    // A photo whose turn is refused: the run keeps it unturned and says why.
    QString RotateRefusedTrailer = QStringLiteral("La photo %s n'est pas tournée : les données qui suivent son image "
                                                  "(la vidéo d'une photo animée, une carte de profondeur ou de gain) "
                                                  "ne pourraient pas rester justes ; elle est gardée telle quelle");
    QString RotateRefusedStructure = QStringLiteral("La photo %s n'est pas tournée : sa structure TIFF ne peut pas "
                                                    "être gardée entière ; elle est gardée telle quelle");
    // Why the rotation commands are disabled on a photo (their hint).
    QString RotationNeverRewritten = QStringLiteral("Rotation impossible pour %s : les fichiers %s ne sont jamais réécrits");
    QString RotationNotSupported = QStringLiteral("Rotation impossible pour %s : ce type de projet ne tourne pas ce type de fichier");
    QString KindRaw = QStringLiteral("RAW");
    QString KindHeif = QStringLiteral("HEIF");
    QString KindVideo = QStringLiteral("vidéo");
    // A photo's date taken and where it came from, in its hint and the status bar.
    QString DateHint = QStringLiteral("Date : %s (%s)");
    // The explorer's details column of that date and its source.
    QString ExplorerDateTaken = QStringLiteral("Date de prise de vue");
    // Photos a drop leaves out because their folder holds them already: the first, how many.
    QString PhotoAlreadyThere = QStringLiteral("Déjà dans ce dossier, non ajoutée une seconde fois : %s (%d photo(s))");
    // Each date source's name, in the order of DateSources(), keyed by its message key there.
    std::vector<QString> DateSourceTexts = DefaultDateSourceTexts();
    const QString& DateSourceText(TDateSource source) const;
    // What a plan's problems are called, by their code (TPlanProblem::Code), and a problem's line.
    QString ProblemExists = QStringLiteral("Nom déjà pris");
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
    QString UndoActionWord(const QString& action) const;
    // A folder's content in its hint and the status bar, when it holds folders.
    QString FolderContent = QStringLiteral("(%s)");
    QString FolderFiles = QStringLiteral("%d fichiers");
    QString FolderOneFile = QStringLiteral("%d fichier");
    QString FolderFolders = QStringLiteral("%d répertoires");
    QString FolderOneFolder = QStringLiteral("%d répertoire");

    // (key, message) in registration order, for the message registry.
    QList<std::pair<QString, QString*>> Entries();

private:
    static std::vector<QString> DefaultDateSourceTexts();
};

