// make_completions: writes the shell completion of partyedit for bash, zsh
// or fish. The subcommands, their options and what each positional argument
// completes come from the table of subcommands, the FIELD names from the
// layout table, as partyedit fields lists them; the names of the characters
// are asked of partyedit itself (partyedit parties) while completing. Each
// script has one handler per kind of positional argument (game, name, file,
// change, command) and, per subcommand, the kinds of its arguments in order.
//
//   make_completions bash|zsh|fish OUT

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/fields.h"
#include "cli/subcommands.h"

namespace {

using cli::TArgument;
using cli::TSubcommand;

// Splits the arguments in two: Value and Flag go by name and end up in OptionWords and
// FishOptions, while Word and Words go by position and end up in KindWords. An option of a new
// EKind has to be added here, or KindWords would count it as a position and shift the kinds after
// it.
bool IsOption(const TArgument& argument) {
    return argument.kind == TArgument::EKind::Value || argument.kind == TArgument::EKind::Flag;
}

// The subcommands' names: "parties show ...".
std::string CommandWords() {
    // The names are joined by single blanks and go into the scripts as they are: inside single
    // quotes for bash, as bare list items for zsh and fish. A name must therefore hold no blank
    // and no character special to a shell.
    std::string words;
    for (const TSubcommand& command : cli::Subcommands()) {
        words += (words.empty() ? "" : " ") + std::string(command.name);
    }
    return words;
}

// The options of COMMAND with --help: "-o --dry-run --help"; empty when it has none of its own.
std::string OptionWords(const TSubcommand& command) {
    std::string words;
    for (const TArgument& argument : command.arguments) {
        // The blank after each name also separates the last one from the --help added below: set
        // gives "-o --dry-run --json " and so "-o --dry-run --json --help".
        if (IsOption(argument)) words += std::string(argument.name) + " ";
    }
    // An empty result makes Cases leave the subcommand out. The bash and zsh scripts then offer
    // --help alone, from their own default, as for parties, which has one positional argument and
    // no option.
    return words.empty() ? words : words + "--help";
}

// What the scripts call the completion of a positional argument.
std::string_view KindWord(TArgument::ECompletes completes) {
    // The scripts compare these words literally, in the last case statement of bash and zsh and in
    // the __partyedit_kind conditions of fish, so a word changed here must change in all three
    // templates. There is no default label, which lets a compiler warn about an enumerator that is
    // not handled.
    switch (completes) {
        case TArgument::ECompletes::SaveGame:
            return "game";
        case TArgument::ECompletes::Name:
            return "name";
        case TArgument::ECompletes::File:
            return "file";
        case TArgument::ECompletes::Change:
            return "change";
        case TArgument::ECompletes::Command:
            return "command";
        case TArgument::ECompletes::Nothing:
            break;
    }
    // No script has a handler for "none", so nothing is offered there, but the word still fills
    // its place in the list and the arguments after it keep their positions.
    return "none";
}

// The kinds of COMMAND's positional arguments in order, the last with "+"
// when it takes the rest of the words: "game name change+".
std::string KindWords(const TSubcommand& command) {
    std::string words;
    for (const TArgument& argument : command.arguments) {
        // Options may stand anywhere on the line and the scripts skip them when they count
        // arguments, so they must not take a place here: apply declares six arguments and gives
        // "game name file".
        if (IsOption(argument)) continue;
        // The "+" tells the scripts to keep this kind for words past the end of the list. With
        // "game name change+" the fifth argument still completes as a change; with show's "game
        // name" a third argument gets an empty kind and no candidates.
        words += (words.empty() ? "" : " ") + std::string(KindWord(argument.completes)) +
                 (argument.kind == TArgument::EKind::Words ? "+" : "");
    }
    return words;
}

// One line of a case statement per subcommand for which WORDS is not empty:
// FORM with @NAME@ and @WORDS@ filled in.
std::string Cases(std::string_view form, std::string (*words)(const TSubcommand&)) {
    // The function passed in decides what is listed, so the same loop builds option lines with
    // OptionWords and kind lines with KindWords. The form "@NAME@) kinds=(@WORDS@) ;;" becomes
    // "diff) kinds=(game game name) ;;" for diff.
    std::string lines;
    for (const TSubcommand& command : cli::Subcommands()) {
        const std::string filling = words(command);
        // For fields, which has no positional argument, KindWords is empty: no line is written,
        // the script's list of kinds stays empty and no argument is offered.
        if (filling.empty()) continue;
        std::string line(form);
        // The numbers 6 and 7 are the lengths of the two markers. A form must hold both: find
        // would otherwise return npos, and replace throws std::out_of_range for it. Only the first
        // of each is filled in.
        line.replace(line.find("@NAME@"), 6, command.name);
        line.replace(line.find("@WORDS@"), 7, filling);
        // The newline goes between the lines and not after the last, because the placeholder
        // stands on a line of its own in the script and that line's end follows it.
        lines += (lines.empty() ? "" : "\n") + line;
    }
    return lines;
}

// TEXT in single quotes for fish.
std::string FishQuoted(std::string_view text) {
    // Inside single quotes fish gives a meaning only to the quote and the backslash, so these two
    // get a backslash before them and the rest passes unchanged: don't becomes 'don\'t'.
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

// A complete line for each option, after the subcommands that have it.
std::string FishOptions() {
    // Bash and zsh list the options under each subcommand; fish wants the reverse, one rule per
    // option with the subcommands that have it as its condition. So the outer loops find each
    // option name once, and the inner ones collect every subcommand that declares it.
    std::string lines;
    // The views point into the table's constant strings, so they stay valid for the whole walk.
    std::vector<std::string_view> done;
    for (const TSubcommand& command : cli::Subcommands()) {
        for (const TArgument& argument : command.arguments) {
            if (!IsOption(argument) || std::ranges::find(done, argument.name) != done.end()) {
                continue;
            }
            // The first declaration met supplies the help text and the kind for all subcommands.
            // For --json that is show's, "print one JSON document", although set and apply
            // describe theirs as the receipt; an option name must therefore be of the same kind
            // wherever it is declared.
            done.push_back(argument.name);
            std::string commands;
            for (const TSubcommand& other : cli::Subcommands()) {
                for (const TArgument& own : other.arguments) {
                    // The blank comes first because the list is appended straight to the
                    // condition's function name: --json gives "__fish_seen_subcommand_from show
                    // set apply diff fields".
                    if (own.name == argument.name) commands += " " + std::string(other.name);
                }
            }
            const std::string_view name = argument.name;
            // fish takes option names without their dashes, long ones after -l and single letters
            // after -s: --dry-run becomes "-l dry-run" and -o becomes "-s o".
            const std::string option = name.starts_with("--") ? "-l " + std::string(name.substr(2))
                                                              : "-s " + std::string(name.substr(1));
            // The script turns file completion off for the whole command with "complete -c
            // partyedit -f". For an option with a value, -r says that a value must follow and -F
            // turns the files back on for it. Each rule ends with its own newline, unlike the
            // lines from Cases.
            lines += "complete -c partyedit -n '__fish_seen_subcommand_from" + commands + "' " +
                     option + (argument.kind == TArgument::EKind::Value ? " -r -F" : "") + " -d " +
                     FishQuoted(argument.help) + "\n";
        }
    }
    return lines;
}

// SCRIPT with every PLACEHOLDER replaced by TEXT.
void Fill(std::string& script, std::string_view placeholder, const std::string& text) {
    // The search resumes behind the text just inserted, so a TEXT that held the placeholder itself
    // would not be replaced again without end. A placeholder that does not occur leaves the script
    // unchanged, which main relies on.
    for (std::size_t at = script.find(placeholder); at != std::string::npos;
         at = script.find(placeholder, at + text.size())) {
        script.replace(at, placeholder.size(), text);
    }
}

// Every FIELD that set takes in its two forms: "Strength", "attributes.1".
std::string FieldWords() {
    // Two passes, so that all the labels come before all the numbered forms. The scripts split
    // this list at blanks (compgen -W in bash, list items in zsh and fish), so a key must not hold
    // one.
    std::string words;
    cli::ForEachField([&](const cli::TField& field) {
        words += (words.empty() ? "" : " ") + cli::FieldKey(field);
    });
    cli::ForEachField([&](const cli::TField& field) {
        // The blank is unconditional here because the first pass, over the same fields, has
        // already put words in front.
        words += " " + cli::GroupKey(field.screen) + "." + std::to_string(field.k);
    });
    return words;
}

// _partyedit is the entry point: it has _partyedit_candidates fill COMPREPLY with whole words,
// then cuts from each the part readline will not replace. For a typed "a:par", with ":" among the
// break characters, _partyedit_cut is 2 and the candidate "a:party.dbs" is handed over as
// "party.dbs". _partyedit_words and _partyedit_cut are locals of _partyedit that _partyedit_split
// sets through bash's dynamic scoping, so the split has to run beneath it.
constexpr std::string_view kBash =
    R"SCRIPT(# bash completion for partyedit                  -*- shell-script -*-
# Generated by make_completions from the program's tables of subcommands and values.
#
# The line is split into words and their quotes taken off as the shell
# would, but nothing in them is expanded or run. Saved games are found by
# globbing, so every name (spaces, quotes, a newline, a glob character) is
# one candidate, which readline quotes as it inserts it (-o filenames).

_partyedit_fields='@FIELDS@'

# Sets _partyedit_words to the words of $1 without their quotes: a
# backslash, '...', "..." and $'...' quote; $ and ` stay as they are. The
# last word is the one completed, empty after a blank. _partyedit_cut is the
# length of that word up to its last character of COMP_WORDBREAKS outside
# quotes (as "=" or ":"), where readline begins the text it replaces.
_partyedit_split() {
    local line=$1 word= raw= quote= started= tilde= c next i
    _partyedit_words=()
    _partyedit_cut=0
    for ((i = 0; i < ${#line}; i++)); do
        c=${line:i:1} next=${line:i+1:1}
        case $quote in
            "'") [[ $c == "'" ]] && quote= || word+=$c ;;
            '$')
                if [[ $c == '\' ]]; then
                    case $next in
                        [\'\"?]) raw+=$next ;;
                        *) raw+=$c$next ;;
                    esac
                    ((i += 1))
                elif [[ $c == "'" ]]; then
                    printf -v c %b "$raw"
                    word+=$c raw= quote=
                else
                    raw+=$c
                fi
                ;;
            '"')
                if [[ $c == '"' ]]; then
                    quote=
                elif [[ $c == '\' && $next == [\$\`\"\\] ]]; then
                    word+=$next
                    ((i += 1))
                else
                    word+=$c
                fi
                ;;
            *)
                case $c in
                    [[:space:]])
                        # A leading ~/ is the home folder, in the words before the one completed.
                        [[ -n $tilde && -n ${HOME-} ]] && word=$HOME${word:1}
                        [[ -n $started ]] && _partyedit_words+=("$word")
                        word= started= tilde= _partyedit_cut=0
                        continue
                        ;;
                    '\')
                        word+=$next
                        ((i += 1))
                        ;;
                    "'" | '"') quote=$c ;;
                    '$')
                        if [[ $next == "'" ]]; then
                            quote='$'
                            ((i += 1))
                        else
                            word+=$c
                        fi
                        ;;
                    *)
                        [[ $c$next == "~/" && -z $started ]] && tilde=1
                        word+=$c
                        [[ ${COMP_WORDBREAKS-} == *"$c"* ]] && _partyedit_cut=${#word}
                        ;;
                esac
                started=1
                ;;
        esac
    done
    if [[ $quote == '$' ]]; then
        printf -v c %b "$raw"
        word+=$c
    fi
    _partyedit_words+=("$word")
}

# Adds the words of the list $1 that begin with $2.
_partyedit_words_from() {
    local -a found
    mapfile -t found < <(compgen -W "$1" -- "$2")
    COMPREPLY+=("${found[@]}")
}

# Adds the files and folders that begin with $1; with $2, only regular files
# whose name ends in it, in any case, besides the folders.
_partyedit_files() {
    local f restore
    restore=$(shopt -p nullglob failglob)
    shopt -s nullglob
    shopt -u failglob
    compopt -o filenames 2>/dev/null
    # A leading ~/ stands for the home folder, and stays on the candidates.
    local home= word=$1
    if [[ $word == "~/"* && -n ${HOME-} ]]; then
        home=$HOME
        word=$HOME/${word:2}
    fi
    for f in "$word"*; do
        if [[ -d $f || -z $2 || -f $f && ${f,,} == *"$2" ]]; then
            [[ -n $home ]] && f="~/${f:${#home}+1}"
            COMPREPLY+=("$f")
        fi
    done
    eval "$restore"
}

# Adds the names of the parties of saved game $1 that begin with $2, in any
# case: the names are in capitals.
_partyedit_names() {
    local offset line name
    local -a names
    local -A seen
    while read -r offset line; do
        read -ra names <<<"$line"
        for name in "${names[@]}"; do
            [[ $name == "${2^^}"* && -z ${seen[$name]} ]] && COMPREPLY+=("$name") && seen[$name]=1
        done
    done < <(partyedit parties -- "$1" 2>/dev/null)
}

# Adds what may stand before a FIELD in set: the numbers 1 to 6 and the
# names of the party of $2 in saved game $1, each with its dot, that begin
# with $3 in any case.
_partyedit_characters() {
    local offset first rest word
    local -a names=(1 2 3 4 5 6)
    while read -r offset first rest; do
        [[ $first == "${2^^}" ]] && names+=("$first" $rest) && break
    done < <(partyedit parties -- "$1" 2>/dev/null)
    for word in "${names[@]}"; do
        [[ $word == "${3^^}"* ]] && COMPREPLY+=("$word.")
    done
}

# Readline replaces only what follows the word's last break character: each
# candidate goes without the part of the word up to it.
_partyedit() {
    local -a _partyedit_words
    local _partyedit_cut i
    _partyedit_candidates
    local head=${_partyedit_words[-1]:0:_partyedit_cut}
    ((_partyedit_cut > 0)) || return 0
    for i in "${!COMPREPLY[@]}"; do
        [[ ${COMPREPLY[i]} == "$head"* ]] && COMPREPLY[i]=${COMPREPLY[i]:_partyedit_cut}
    done
}

_partyedit_candidates() {
    _partyedit_split "${COMP_LINE:0:COMP_POINT}"
    local -a words=("${_partyedit_words[@]}")
    local cword=$((${#words[@]} - 1))
    local cur=${words[cword]} prev=${words[cword - 1]}
    local commands='@COMMANDS@'
    COMPREPLY=()
    if ((cword == 1)); then
        if [[ $cur == -* ]]; then
            _partyedit_words_from '--help --version' "$cur"
        else
            _partyedit_words_from "$commands" "$cur"
            _partyedit_files "$cur" .dbs
        fi
        return
    fi
    local command=${words[1]}
    if ((cword > 2)) && [[ $prev == -o ]]; then
        _partyedit_files "$cur"
        return
    fi
    if [[ $cur == -* ]]; then
        local options='--help'
        case $command in
@BASH_OPTIONS@
        esac
        _partyedit_words_from "$options" "$cur"
        return
    fi
    # The arguments before the one completed, options and -o's file left out.
    local i args=()
    for ((i = 2; i < cword; i++)); do
        case ${words[i]} in
            -o) ((i++)) ;;
            -*) ;;
            *) args+=("${words[i]}") ;;
        esac
    done
    local n=${#args[@]}
    # The kinds of the subcommand's arguments in order, the last with + when
    # it takes the rest.
    local -a kinds=()
    case $command in
@BASH_KINDS@
    esac
    # The kind of the argument completed; the last saved game and NAME before it.
    local kind= game= name= k
    for ((k = 0; k <= n; k++)); do
        if ((k < ${#kinds[@]})); then
            kind=${kinds[k]}
        elif [[ $kind != *+ ]]; then
            kind=
            break
        fi
        if ((k < n)); then
            case ${kind%+} in
                game) game=${args[k]} ;;
                name) name=${args[k]} ;;
            esac
        fi
    done
    case ${kind%+} in
        game) _partyedit_files "$cur" .dbs ;;
        name) _partyedit_names "$game" "$cur" ;;
        file) _partyedit_files "$cur" ;;
        change)
            if [[ $cur == *=* ]]; then
                :  # a VALUE
            elif [[ $cur == *.* ]]; then
                # CHARACTER.FIELD=VALUE: the fields after the character.
                compopt -o nospace 2>/dev/null
                local -a found
                local field
                mapfile -t found < <(compgen -S = -W "$_partyedit_fields" -- "${cur#*.}")
                for field in "${found[@]}"; do COMPREPLY+=("${cur%%.*}.$field"); done
            else
                compopt -o nospace 2>/dev/null
                _partyedit_characters "$game" "$name" "$cur"
            fi
            ;;
        command) _partyedit_words_from "$commands" "$cur" ;;
    esac
}
complete -F _partyedit partyedit
)SCRIPT";

// The text starts right behind the delimiter because zsh looks for #compdef on the first line of
// the file. The delimiter SCRIPT is needed since the script itself contains a parenthesis followed
// by a double quote, which would end a plain raw string. zsh arrays count from 1: the loop over
// the kinds runs to n + 1 where bash runs from 0 to n, and in a line of partyedit parties word 1
// is the offset and words 2 to 7 are the six names.
constexpr std::string_view kZsh = R"SCRIPT(#compdef partyedit
# zsh completion for partyedit. Generated by make_completions from the
# program's tables of subcommands and values. The words typed are taken
# without their quotes (${(Q)...}) and never expanded; the names are in
# capitals and match what is typed in any case.

# The lines of "partyedit parties" for saved game $1.
_partyedit_parties() {
    local game=$1
    [[ -n $game ]] && partyedit parties -- $game 2>/dev/null
}

_partyedit() {
    local -a commands fields args names kinds
    typeset -U names
    commands=(@COMMANDS@)
    fields=(@FIELDS@)
    if (( CURRENT == 2 )); then
        if [[ $PREFIX == -* ]]; then
            compadd -- --help --version
        else
            compadd -a commands
            _files -g '*.(#i)dbs(-.)'
        fi
        return
    fi
    local command=${(Q)words[2]} i line
    if [[ ${(Q)words[CURRENT-1]} == -o ]]; then
        _files
        return
    fi
    if [[ $PREFIX == -* ]]; then
        case $command in
@ZSH_OPTIONS@
            *) compadd -- --help ;;
        esac
        return
    fi
    # The arguments before the one completed, options and -o's file left
    # out, without their quotes.
    for (( i = 3; i < CURRENT; i++ )); do
        case ${(Q)words[i]} in
            -o) (( i++ )) ;;
            -*) ;;
            *)
                args+=("${(Q)words[i]}")
                # A leading ~/ as typed is the home folder.
                [[ $words[i] == '~/'* ]] && args[-1]=$HOME/${args[-1]#'~/'}
                ;;
        esac
    done
    local n=${#args}
    # The kinds of the subcommand's arguments in order, the last with + when
    # it takes the rest.
    case $command in
@ZSH_KINDS@
    esac
    # The kind of the argument completed; the last saved game and NAME before it.
    local kind= game= name= k
    for (( k = 1; k <= n + 1; k++ )); do
        if (( k <= ${#kinds} )); then
            kind=$kinds[k]
        elif [[ $kind != *+ ]]; then
            kind=
            break
        fi
        if (( k <= n )); then
            case ${kind%+} in
                game) game=$args[k] ;;
                name) name=$args[k] ;;
            esac
        fi
    done
    case ${kind%+} in
        game) _files -g '*.(#i)dbs(-.)' ;;
        name)
            for line in ${(f)"$(_partyedit_parties $game)"}; do
                names+=(${${=line}[2,7]})
            done
            compadd -M 'm:{a-z}={A-Z}' -a names
            ;;
        file) _files ;;
        change)
            if [[ $PREFIX == *.* ]]; then
                compset -P 1 '*.'
                compadd -S '=' -a fields
            else
                for line in ${(f)"$(_partyedit_parties $game)"}; do
                    if [[ ${${=line}[2]} == "${(U)name}" ]]; then
                        names=(${${=line}[2,7]})
                        break
                    fi
                done
                compadd -M 'm:{a-z}={A-Z}' -S '.' -- 1 2 3 4 5 6 $names
            fi
            ;;
        command) compadd -a commands ;;
    esac
}

_partyedit "$@"
)SCRIPT";

// Conditions and candidates in single quotes are evaluated while completing; those in double
// quotes take in partyedit_commands and partyedit_fields as the script loads, since these are
// local to the file and gone later. __partyedit_place prints three items, the kind, the saved game
// and the name, and its callers pick them by position, so an item is printed even when it is
// empty. @FISH_OPTIONS@ shares its line with the next rule because the text from FishOptions ends
// in a newline.
constexpr std::string_view kFish =
    R"SCRIPT(# fish completion for partyedit. Generated by make_completions from the
# program's tables of subcommands and values. fish takes the quotes off the
# words typed; the names found are offered whole, one a NUL, and fish quotes
# what it inserts.

set -l partyedit_commands @COMMANDS@
set -l partyedit_fields @FIELDS@

# The words before the one completed, each ended by a NUL: fish's own
# reading of the line (quotes taken off, nothing run), a newline kept in its
# word.
function __partyedit_words
    set -l line "$(commandline -pc)"
    set -l token "$(commandline -ct)"
    set -l length (math (string length -- "$line") - (string length -- "$token"))
    printf '%s' (string sub -l $length -- "$line" | string collect) | read -zlat words
    test (count $words) -gt 0; and printf '%s\0' $words
end

# The arguments after the subcommand, options and -o's file left out, each
# ended by a NUL (none when there is none).
function __partyedit_args
    set -l words (__partyedit_words | string split0)
    set -e words[1..2]
    set -l skip 0
    for w in $words
        if test $skip = 1
            set skip 0
        else if test "$w" = -o
            set skip 1
        else if string match -q -- '~/*' $w
            # The home folder, as the shell would pass it.
            printf '%s/%s\0' $HOME (string sub -s 3 -- $w)
        else if not string match -q -- '-*' $w
            printf '%s\0' $w
        end
    end
end

# The kinds of the arguments of subcommand $argv[1] in order, one a line, the
# last with + when it takes the rest.
function __partyedit_kinds
    switch $argv[1]
@FISH_KINDS@
    end
end

# The kind of the argument completed, the last saved game and the last NAME
# before it, each ended by a NUL.
function __partyedit_place
    set -l words (__partyedit_words | string split0)
    set -q words[2]; or return
    set -l kinds (__partyedit_kinds $words[2])
    set -l args (__partyedit_args | string split0)
    set -l n (count $args)
    set -l kind
    set -l game
    set -l name
    for k in (seq 1 (math $n + 1))
        if test $k -le (count $kinds)
            set kind $kinds[$k]
        else if not string match -q -- '*+' "$kind"
            set kind
            break
        end
        if test $k -le $n
            switch (string trim -r -c + -- "$kind")
                case game
                    set game $args[$k]
                case name
                    set name $args[$k]
            end
        end
    end
    printf '%s\0' (string trim -r -c + -- "$kind") "$game" "$name"
end

# Whether the argument completed is of kind $argv[1].
function __partyedit_kind
    set -l place (__partyedit_place | string split0)
    test "$place[1]" = $argv[1]
end

# The saved game before the argument completed.
function __partyedit_game
    set -l place (__partyedit_place | string split0)
    test -n "$place[2]"; and printf '%s\0' $place[2]
end

# The files and folders that begin with the word completed; with an
# argument, only regular files whose name ends in it, in any case, besides
# the folders.
function __partyedit_files
    set -l token (commandline -ct | string unescape)
    # A leading ~/ stands for the home folder, and stays on the candidates.
    set -l home
    if string match -q -- '~/*' "$token"
        set home $HOME
        set token $HOME/(string sub -s 3 -- $token)
    end
    for f in $token*
        set -l shown $f
        test -n "$home"; and set shown "~/"(string sub -s (math (string length -- $home) + 2) -- $f)
        if test -d $f
            printf '%s/\0' $shown
        else if not set -q argv[1]
            printf '%s\0' $shown
        else if test -f $f; and string match -qi -- "*$argv[1]" $f
            printf '%s\0' $shown
        end
    end
end

# Every name of every party of the saved game.
function __partyedit_names
    set -l game (__partyedit_game | string split0)
    set -q game[1]; or return
    for line in (partyedit parties -- $game 2>/dev/null)
        printf '%s\n' (string split ' ' -- $line)[2..7]
    end
end

function __partyedit_characters
    set -l place (__partyedit_place | string split0)
    set -l want (string upper -- $place[3])
    set -l token (commandline -ct)
    if string match -q -- '*.*' $token
        set -l character (string split -m 1 . -- $token)[1]
        for f in $argv
            echo "$character.$f="
        end
        return
    end
    for c in 1 2 3 4 5 6
        echo "$c."
    end
    for line in (partyedit parties -- $place[2] 2>/dev/null)
        set -l names (string split ' ' -- $line)
        if test "$names[2]" = "$want"
            printf '%s.\n' $names[2..7]
            break
        end
    end
end

complete -c partyedit -f
complete -c partyedit -n "not __fish_seen_subcommand_from $partyedit_commands" -a "$partyedit_commands"
complete -c partyedit -n "not __fish_seen_subcommand_from $partyedit_commands" -a "(__partyedit_files .dbs | string split0)"
complete -c partyedit -l help -d 'print the help and exit'
complete -c partyedit -n "not __fish_seen_subcommand_from $partyedit_commands" -l version -d 'print the version and exit'
@FISH_OPTIONS@complete -c partyedit -n '__partyedit_kind game' -a '(__partyedit_files .dbs | string split0)'
complete -c partyedit -n '__partyedit_kind name' -a '(__partyedit_names)'
complete -c partyedit -n '__partyedit_kind file' -a '(__partyedit_files | string split0)'
complete -c partyedit -n '__partyedit_kind change' -a "(__partyedit_characters $partyedit_fields)"
complete -c partyedit -n '__partyedit_kind command' -a "$partyedit_commands"
)SCRIPT";

}  // namespace

int main(int argc, char** argv) {
    // Checked before anything is built or opened, so a wrong call leaves an existing OUT
    // untouched.
    if (argc != 3) {
        std::cerr << "usage: make_completions bash|zsh|fish OUT\n";
        return 64;
    }
    const std::string_view shell = argv[1];
    // A name that is none of the three selects an empty view, which the check below reports. No
    // template is empty, so an empty script can mean nothing else. The script is a copy, since
    // Fill edits it in place.
    std::string script(shell == "bash"   ? kBash
                       : shell == "zsh"  ? kZsh
                       : shell == "fish" ? kFish
                                         : std::string_view{});
    if (script.empty()) {
        std::cerr << "make_completions: no shell " << shell << '\n';
        return 64;
    }
    // Every placeholder is tried whatever the shell is; those the chosen script does not have
    // change nothing. @FIELDS@ and @COMMANDS@ occur in all three, the others in one each. A new
    // placeholder in a template needs its Fill here, or it would stay in the output as text.
    Fill(script, "@FIELDS@", FieldWords());
    Fill(script, "@COMMANDS@", CommandWords());
    // The leading blanks match the indentation of the case statement around the marker. In bash
    // the line only replaces the default value of options, and the words are filtered after the
    // case.
    Fill(script, "@BASH_OPTIONS@", Cases("            @NAME@) options='@WORDS@' ;;", OptionWords));
    // In zsh each line offers its options at once. The marker stands before the template's "*)"
    // branch, because zsh takes the first pattern that matches and would otherwise offer --help
    // alone.
    Fill(script, "@ZSH_OPTIONS@", Cases("            @NAME@) compadd -- @WORDS@ ;;", OptionWords));
    Fill(script, "@BASH_KINDS@", Cases("        @NAME@) kinds=(@WORDS@) ;;", KindWords));
    Fill(script, "@ZSH_KINDS@", Cases("        @NAME@) kinds=(@WORDS@) ;;", KindWords));
    // fish's printf repeats its format for each argument, so for set the line prints game, name
    // and change+ on three lines, which the command substitution in __partyedit_place splits into
    // three kinds. The doubled backslash leaves \n in the script for fish to read.
    Fill(script, "@FISH_KINDS@",
         Cases("        case @NAME@\n            printf '%s\\n' @WORDS@", KindWords));
    Fill(script, "@FISH_OPTIONS@", FishOptions());
    // OUT is opened only now that the script is complete, and what it held is dropped. Binary mode
    // keeps the newlines as they are on platforms that would translate them.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << script;
    // Closed before the check because buffered text may reach the file only here: a full disk can
    // show up as late as this, and close then sets the stream's failure state. The same check
    // catches an OUT that could not be opened.
    out.close();
    if (!out) {
        std::cerr << "make_completions: cannot write " << argv[2] << '\n';
        // Differs from the 64 of a wrong call, so a build step can tell a failed write from a bad
        // argument.
        return 74;
    }
    return 0;
}
