/*
 * Entry point of the coursekit command-line tool. It takes the first argument as a subcommand
 * name, passes the remaining arguments to the matching run function and returns its result as the
 * exit status. A missing or unknown subcommand prints usage to standard error and exits with
 * status 2.
 */
#include "Commands.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
void usage() {
    std::fputs("usage: coursekit cat FILE\n"
               "       coursekit save FILE          (UTF-8 text on standard input)\n"
               "       coursekit check FOLDER\n"
               "       coursekit build SOURCE FOLDER\n"
               "       coursekit dict build FOLDER [--cedict DIR]\n"
               "       coursekit lookup FOLDER WORD\n"
               "       coursekit import FOLDER --book BOOK --audio FILE [--subtitles FILE | "
               "--transcript FILE | --text FILE] [--translation FILE] [--title TITLE] [--cues]\n",
               stderr);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The first entry of arguments() is the program itself, so mid(1) leaves only the user's
    // arguments.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        usage();
        return 2;
    }
    // takeFirst removes the subcommand, so each run function sees only its own arguments.
    const QString command = args.takeFirst();
    if (command == "cat") return runCat(args);
    if (command == "save") return runSave(args);
    if (command == "check") return runCheck(args);
    if (command == "build") return runBuild(args);
    if (command == "dict") return runDict(args);
    if (command == "lookup") return runLookup(args);
    if (command == "import") return runImport(args);
    usage();
    return 2;
}
