# bash completion for domicra-site                          -*- shell-script -*-
# SPDX-License-Identifier: Apache-2.0
# Commands, each command's options and their values, and the files each place takes: .qvt
# projects, .html main pages, .pdf flyers and folders.

_domicra_site()
{
    local cur prev words cword split
    _init_completion -s || return

    local commands='show set generate batch flyer publish'
    local with_value='--output --data-folder --jobs --from --shard --style --site-address --out-dir --paper --identity --known-hosts'

    # The command is the first word after the program's name.
    local command=${words[1]-}
    if ((cword == 1)); then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    case $prev in
        --style)
            COMPREPLY=($(compgen -W 'classic modern' -- "$cur"))
            return
            ;;
        --paper)
            COMPREPLY=($(compgen -W 'letter a4' -- "$cur"))
            return
            ;;
        --data-folder | --out-dir)
            _filedir -d
            return
            ;;
        --output)
            _filedir qvt
            return
            ;;
        --from | --identity | --known-hosts)
            _filedir
            return
            ;;
        --jobs | --shard | --site-address)
            return
            ;;
    esac
    $split && return

    # Which positional argument is being typed: options and their values do not count, and
    # everything after "--" is positional.
    local i word position=0 ended=false
    for ((i = 2; i < cword; i++)); do
        word=${words[i]}
        if ! $ended && [[ $word == -- ]]; then
            ended=true
        elif ! $ended && [[ $word == -* ]]; then
            [[ $word != *=* && " $with_value " == *" $word "* ]] && ((i++))
        else
            ((position++))
        fi
    done

    if ! $ended && [[ $cur == -* ]]; then
        local options
        case $command in
            show) options='' ;;
            set) options='--output' ;;
            generate) options='--data-folder --open --style --site-address --unbranded' ;;
            batch) options='--data-folder --jobs --from --shard --style --site-address --unbranded --out-dir' ;;
            flyer) options='--paper --site-address --unbranded' ;;
            publish) options='--identity --known-hosts --accept-new-host-key --dry-run --json' ;;
            *) return ;;
        esac
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi

    case $command in
        show) ((position == 0)) && _filedir qvt ;;
        set) ((position == 0)) && _filedir qvt ;;
        batch) _filedir qvt ;;
        generate)
            case $position in
                0) _filedir qvt ;;
                1) _filedir html ;;
            esac
            ;;
        flyer)
            case $position in
                0) _filedir qvt ;;
                1) _filedir pdf ;;
            esac
            ;;
        publish) ((position <= 1)) && _filedir -d ;;
    esac
} &&
    complete -F _domicra_site domicra-site

# ex: filetype=sh
