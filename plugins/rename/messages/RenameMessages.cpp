/*
 * Holds the rename plug-in's built-in texts in two constant tables and moves message texts between
 * a registry and the formula code. RegisterRenameMessages fills a registry with the first table,
 * the formula errors' defaults and the second table, in that order. TakeFormulaMessages goes the
 * other way and hands the registry's wording of the formula errors back to FormulaMessages. So
 * registration comes first, then whatever replaces texts in the registry, then
 * TakeFormulaMessages. RenameMessageTexts runs the same registration on a registry of its own and
 * returns the result.
 */
#include "plugins/rename/messages/RenameMessages.h"
#include "platform/messages/MessageRegistry.h"
#include "plugins/rename/formula/FormulaMessages.h"

namespace {

// One row of a table below. Both members point to string literals, which last as long as the
// program, so the tables own nothing. The registry receives QString copies made in
// RegisterRenameMessages.
struct TMessage {
    // The name under which the text is looked up. The code list asks for "LastAccessDataTime" and
    // "cslDrive" spelled exactly as here, so a key changed in one place only no longer finds its
    // text. The keys are plain ASCII, which is what lets them be read as Latin-1.
    const char* key;
    // The default wording, in UTF-8 because of its accents. The %s markers are registered as they
    // stand and carry no number, so a reworded text has to keep their count and order:
    // WarningFilesExistsNewFormula names the existing file first and the new name second. Not
    // every entry is a sentence: FormatDateTime holds a date picture.
    const char* text;
};

// Before the formula errors: identity and run, mask wizard captions.
const TMessage IdentityMessages[] = {
    {"NomPlugin", "Rename and Organize"},
    {"VerifyData", "Vérifications"},
    {"CreateDirectoryError", "Erreur de création de \"%s\""},
    {"CreateDirectory", "Création de \"%s\""},
    {"VerifyStatusOk", "Vérifications ok"},
    {"FileDateTime", "Date et heure"},
    {"CreateDateTime", "Date et heure de création"},
    {"LastAccessDataTime", "Date et heure du dernier accès"},
    {"LastWriteDateTime", "Date et heure du dernier enregistrement"},
    {"Vars", "Variables"},
    {"EXIFInfos", "Informations EXIF"},
    {"FileInfos", "Informations du Fichier"},
    {"SystemInfos", "Informations système"},
    {"PhotoInfos", "Informations Photo"},
    {"MaskSaved", "Le masque \"%s\" a été sauvé"},
    {"IsDeleteMask", "Voulez-vous supprimer le maque \"%s\" ?"},
    {"MaskDeleted", "Le masque \"%s\" a été supprimé!"},
    {"PhotoWidth", "Largeur"},
    {"PhotoHeight", "Hauteur"},
    {"PhotoPixelFormat", "Format de pixel"},
    {"DateTakenInfos", "Date de prise de vue"},
    {"DateTaken", "Date de prise de vue (la meilleure trouvée)"},
    {"DateTakenSource", "Source de la date (original, xmp, filename, filetime ...)"},
    {"DateTakenSubSec", "Fractions de seconde de la prise de vue"},
    {"DateTakenOffset", "Décalage horaire de la prise de vue"},
    {"FileName", "Nom de fichier"},
    {"FileSizeBytes", "Poids du fichier en octets"},
    {"FileSizeKBytes", "Poids du fichier en Ko"},
    {"FileSizeMBytes", "Poids du fichier en Mo"},
    {"CounterByDirectory", "Compteur par répertoire"},
    {"CounterAll", "Compteur général"},
    {"FormatDefaultLabel", "(Défaut)"},
    {"DateOfTheDay", "Date et heure du jour"},
    {"FormatNoneLabel", "(Aucun)"},
    {"DuplicateMaskVar", "La variable %s est en double dans le masque : seule la première est affichée"},
    {"FormatDateTime", "dd-mm-yyyy hh:nn:ss:zzz"},
    {"ErrorNewFormulaNameExists", "Le nom donné au masque existe déja!"},
    {"cslDirectory", "Chemin complet"},
    {"cslExtension", "Extension"},
    {"cslDrive", "Unité"},
    {"cslLastDirectory", "Nom du dernier répertoire"},
    {"ErrorNewFormulaBlank", "Le nom du masque ne peut pas être vide"},
    {"IsApplyMaskTemplate", "Voulez-vous utiliser le filtre '%s' comme modèle?"},
    // The wizard's pages when a mask is changed or deleted.
    {"EditMaskTitle", "Modification du masque"},
    {"EditMaskSubTitle", "Le nom et le commentaire du masque \"%s\"."},
    {"EditMaskCaption", "Modification du masque"},
    {"EditMaskChosen", "Le masque \"%s\" sera modifié."},
    {"DeleteMaskSubTitle", "Terminer supprime le masque \"%s\"."},
    {"FileNameConflict", "Nom de fichier renommé (pour traiter les conflits)"},
};

// After the formula errors: the generation log and project captions, then the failures.
const TMessage RunMessages[] = {
    {"WarningFilesExistsIgnored", "Le fichier %s existe déja, opération sur le fichier annulé"},
    {"ErrorFilesExistsStop", "Le fichier %s existe déja, Abandon de l'opération"},
    {"WarningFilesExistsNewFormula", "Le fichier %s existe déja, renommé en %s, continue"},
    {"WarningFilesExistsReplace", "Le fichier %s existe et va être remplacé"},
    {"ErrorOriginalFilesnotExists", "Le fichier %s origine n'existe pas"},
    {"FileCopyOk", "%s copié vers %s"},
    {"FileMoveOk", "%s déplacé vers %s"},
    {"FileRenameOk", "%s renommé en %s"},
    {"DirectoryCopyOk", "répertoire %s copié vers %s"},
    {"DirectoryRenameOk", "répertoire %s renommé en %s"},
    {"DirectoryMoveOk", "répertoire %s déplacé"},
    {"FileRenameError", "Le fihier %s n'a pas pu être renommé"},
    {"UpdateNewCopyFiles", "Voulez-vous mettre à jour le projet avec les nouveaux fichiers copiés?"},
    {"RootNameRename", "Renomme"},
    {"RootNameCopy", "Copie vers %s"},
    {"RootNameMove", "Deplace vers %s"},
    {"FunctionInfos", "functions"},
    {"ErrorDestinationDirectoryEmpty", "Destination Directory empty"},
    // Failures of the run's file operations and names that no file may carry.
    {"FileCopyError", "Le fichier %s n'a pas pu être copié vers %s : %s"},
    {"FileMoveError", "Le fichier %s n'a pas pu être déplacé vers %s : %s"},
    {"ErrorSourceNotRemoved", "Le fichier %s a été écrit tourné mais l'original n'a pas pu être supprimé"},
    {"RotationNotApplied", "Les fichiers %s ne sont jamais réécrits : %s et ceux qui suivent ne sont pas tournés"},
    {"KindRaw", "RAW"},
    {"KindHeif", "HEIF"},
    {"KindVideo", "vidéo"},
    {"ErrorFormula", "Erreur dans le masque de %s : %s"},
    {"WarningNameNotValid", "Le nom %s ne convient pas (%s), %s garde son nom"},
    {"WarningNameEmpty", "Le masque donne un nom vide pour %s, le fichier garde son nom"},
    {"ErrorNameNotValidStop", "Le nom %s ne convient pas (%s), Abandon de l'opération"},
    {"NameReserved", "nom réservé"},
    {"NameControlCharacter", "caractère de contrôle ou séparateur"},
    {"NameTooLong", "plus de %s octets"},
    {"WarningNotReplaced", "Le fichier %s vient de cette opération, il n'est pas remplacé"},
    {"TargetClash", "%s et %s donneraient le même fichier %s"},
    // What a plan finds before the run: names a mask changes, targets that cannot take the photos.
    {"NameHidden", "commence par un point, le fichier serait caché"},
    {"WarningNameChanged", "Le masque donne \"%s\" pour %s : %s ne peut pas figurer dans un nom, le nom sera %s"},
    {"WarningNameLosesExtension", "Le nom %s donné à %s perd l'extension %s"},
    {"ClockCorrected", "Horloge de %s corrigée de %s s : %s"},
    {"ClockCorrectedZone", "Horloge de %s corrigée du fuseau %s et de %s s : %s"},
    {"WarningSameFileNotReplaced", "Le fichier %s est la photo elle-même, il n'est pas remplacé"},
    {"ErrorTargetNotWritable", "Le dossier %s ne peut pas être écrit (%s), Abandon de l'opération"},
    {"ErrorNoSpace", "Place insuffisante dans %s pour %s : %s octets demandés, %s libres, Abandon de l'opération"},
    {"ErrorCannotTurn", "La photo %s ne peut pas être tournée (%s), Abandon de l'opération"},
    {"WarningCannotTurn", "La photo %s ne peut pas être tournée (%s), opération sur le fichier annulée"},
    {"ErrorNothingDone", "Aucun fichier n'a été traité : les %s opérations ont échoué"},
    {"ErrorUnknownAction", "Action inconnue : %s (copy, rename ou move)"},
    // Mask names that could not name a template file.
    {"ErrorMaskNameSeparator", "Le nom du masque \"%s\" ne peut pas contenir de séparateur de chemin (/ ou \\)"},
    {"ErrorMaskNameControl", "Le nom du masque \"%s\" ne peut pas contenir de caractère de contrôle"},
    {"ErrorMaskNameDots", "Le nom du masque \"%s\" ne peut pas être fait que de points"},
    // The shipped masks are only read.
    {"ErrorShippedMaskDelete", "Le masque \"%s\" est livré avec le programme : il ne peut pas être supprimé. Un masque "
                               "du même nom enregistré par l'assistant prend sa place."},
    {"ErrorUnknownPolicy", "Règle inconnue : %s (stop, new-mask, ignore ou replace)"},
    {"ErrorUnknownUpdateProject", "Réponse inconnue : %s (yes ou no)"},
    // The undo journal.
    {"ErrorJournal", "Le journal d'annulation ne peut pas être écrit, Abandon de l'opération : %s"},
    // Two runs at once.
    {"ErrorRunLocked", "%s sert déjà à une autre génération (projet %s, processus %s, commencée le %s) : rien n'a été fait"},
    {"TemporaryLeftRemoved", "Fichier temporaire laissé par une génération interrompue supprimé : %s"},
    // The photos' sub-folders.
    {"ErrorSubFolderMask", "Le masque des sous-dossiers \"%s\" n'existe pas, Abandon de l'opération"},
    {"ErrorSubFolderFormula", "Erreur dans la formule des sous-dossiers de %s : %s"},
    {"ErrorSubFolderStop", "Le sous-dossier \"%s\" donné à %s ne convient pas (%s), Abandon de l'opération"},
    {"WarningSubFolder", "Le sous-dossier \"%s\" donné à %s ne convient pas (%s), le fichier reste où il est"},
    {"SubFolderBlank", "rien que des espaces"},
    {"ErrorSubFolderRename", "Les sous-dossiers vont avec la copie ou le déplacement, pas avec le renommage sur place"},
    // A folder's line in the log: the target folder itself, a folder a move takes along.
    {"TargetDirectoryOk", "Répertoire de destination : %s"},
    {"DirectoryMoveToOk", "répertoire %s déplacé vers %s"},
    // Names kept to the target file system's rules.
    {"WarningNameFitted", "Le nom %s de %s ne convient pas au système de fichiers de la cible (%s), le nom sera %s"},
    {"NameTrailing", "point ou espace final"},
    {"NameDevice", "nom de périphérique"},
    {"NameTooLongUnits", "plus de %s caractères"},
    // Ingest: verified copies, their manifest, photos already there, cards.
    {"CopyReadBackDiffers", "la copie relue diffère de l'original (%s) : copie supprimée, original intact"},
    {"IdenticalPresent", "%s est déjà présente dans la destination (%s) : pas copiée"},
    {"IdenticalInRun", "%s a les mêmes octets que %s (%s) : pas copiée, doublon"},
    {"IdenticalCount", "%s photos déjà présentes dans la destination n'ont pas été copiées"},
    {"ManifestLineSkipped", "Ligne de manifeste ignorée, elle n'est pas au format xxh128sum : %s"},
    {"ManifestWritten", "Manifeste des copies : %s"},
    {"WarningManifest", "Le manifeste ne peut pas être écrit dans %s (%s) : les fichiers suivants n'y figureront pas"},
    {"WarningNotInManifest", "Le nom de %s ne peut pas figurer dans le manifeste (retour à la ligne)"},
    {"CardCanBeFormatted", "La carte %s peut être formatée : ses %s photos sont dans la destination (%s copiées et vérifiées, %s déjà présentes)"},
    {"ErrorSecondCopy", "Seconde destination %s : %s"},
    {"CardNotComplete", "La carte %s ne doit pas encore être formatée : %s de ses %s photos ne sont pas copiées et vérifiées : %s"},
    // A stop-policy run checks its plan before its first file.
    {"ErrorPlanStops", "La vérification a trouvé %s problème(s) qui arrêteraient la génération : aucun fichier n'a été touché"},
};

} // namespace

// Adds the plug-in's messages to the registry without clearing what it already holds. It comes
// before a language file is applied, since that file's texts replace these defaults, and before
// TakeFormulaMessages, which skips the keys it does not find.
void RegisterRenameMessages(TMessageRegistry& registry)
{
    // The parameter is generic because the two arrays differ in length and so in type. Taken by
    // reference, each keeps its length and the loop finds the end by itself; a new row needs no
    // count or end marker.
    const auto add = [&registry](const auto& table) {
        // The key is read as Latin-1 and the text as UTF-8. The difference matters for the
        // accents: the é of "Vérifications" is the two bytes C3 A9, which UTF-8 reads as one
        // letter and Latin-1 would turn into two.
        for (const TMessage& m : table)
            registry.Register(QString::fromLatin1(m.key), QString::fromUtf8(m.text));
    };
    // The two tables go in around the formula errors. Anything that relies on the order of
    // registration depends on these three steps staying in this sequence.
    add(IdentityMessages);
    // The formula errors are not repeated in the tables: their keys and defaults come from
    // FormulaMessages itself, so an error added to its defaults is registered with no change here.
    // They are passed on as they come, without conversion.
    for (const auto& [key, text] : FormulaMessages::Defaults())
        registry.Register(key, text);
    add(RunMessages);
}

// Copies the formula errors' wording out of the registry, which is only read. SetText is called on
// no object, so the wording is shared and not kept per registry. A text changed in the registry
// later does not reach the formula errors until this is called again.
void TakeFormulaMessages(const TMessageRegistry& registry)
{
    // Walks the formula keys rather than the registry, so the plug-in's other messages are left
    // out. A key the registry lacks is passed over and keeps its present text; with a registry
    // that was never filled, nothing changes.
    for (const auto& [key, text] : FormulaMessages::Defaults())
        if (registry.Contains(key))
            FormulaMessages::SetText(key, registry.Text(key));
}

// Gives the built-in wording of the tables even when a language file has replaced texts in another
// registry. Each call builds and fills a new registry, so a caller that needs many texts does
// better to keep the result.
TMessageTexts RenameMessageTexts()
{
    TMessageRegistry registry;
    RegisterRenameMessages(registry);
    // The local registry ends with this function, so the texts leave it as a snapshot.
    return registry.Snapshot();
}
