# Completes LINE in an interactive zsh with its completion system, as a Tab
# at the end of the line would, and writes every match offered to OUT, each
# (with the prefix and suffix it is offered with) ended by a NUL; file
# names are written without their quotes.
#
#   zsh -f complete_in_zsh.zsh FPATH_DIR OUT LINE
#
# FPATH_DIR holds the completion function _partyedit. Exits 0 once the
# completion has run, 1 when it did not within ten seconds.
zmodload zsh/zpty || exit 2
local dir=$1 out=$2 line=$3
local home=$out.home
mkdir -p $home || exit 2
cat >$home/.zshrc <<'RC'
PS1='> '
fpath=($PARTYEDIT_FPATH $fpath)
autoload -Uz compinit && compinit -u -D
compadd() {
    local -a __matches
    if [[ ${(j: :)@} != *(-O|-A|-D)* ]]; then
        builtin compadd -O __matches "$@"
        [[ ${(j: :)@} == *-Q* ]] && __matches=(${(Q)__matches})
        local __shown= __hidden= __suffix= __match
        (( ${@[(I)-P]} )) && __shown=${@[${@[(I)-P]}+1]}
        (( ${@[(I)-p]} )) && __hidden=${@[${@[(I)-p]}+1]}
        (( ${@[(I)-S]} )) && __suffix=${@[${@[(I)-S]}+1]}
        for __match in $__matches; do
            printf '%s%s%s%s%s\0' "$IPREFIX" "$__shown" "$__hidden" "$__match" "$__suffix" \
                >>$PARTYEDIT_OUT
        done
    fi
    builtin compadd "$@"
}
_partyedit_test_done() { print -rn -- done >$PARTYEDIT_OUT.done }
comppostfuncs=(_partyedit_test_done)
RC
: >$out
export PARTYEDIT_FPATH=$dir PARTYEDIT_OUT=$out ZDOTDIR=$home
zpty -b shell zsh -d -i
zpty -w -n shell "$line"$'\t'
local seen i
for (( i = 0; i < 100; i++ )); do
    [[ -e $out.done ]] && break
    zpty -r -t shell seen
    sleep 0.1
done
zpty -d shell
[[ -e $out.done ]]
