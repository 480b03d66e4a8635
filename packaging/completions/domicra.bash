# bash completion for domicra and domicra-launch             -*- shell-script -*-
# SPDX-License-Identifier: Apache-2.0
# One project (.qvt) or an option.

_domicra()
{
    local cur prev words cword
    _init_completion || return

    # One project at most; --help and --version take nothing after them.
    local i ended=false projects=0
    for ((i = 1; i < cword; i++)); do
        if ! $ended && [[ ${words[i]} == -- ]]; then
            ended=true
        elif ! $ended && [[ ${words[i]} == -* ]]; then
            return
        else
            ((projects++))
        fi
    done
    ((projects == 0)) || return
    if ! $ended && [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--help --version --' -- "$cur"))
        return
    fi
    _filedir qvt
} &&
    complete -F _domicra domicra domicra-launch

# ex: filetype=sh
