# bash completion for domicra-site                          -*- shell-script -*-
# SPDX-License-Identifier: Apache-2.0
# Commands, each command's options and their values, and the files each place takes: .qvt
# projects, .json and .csv files of listings, .html main pages, .pdf flyers and folders.

_domicra_site()
{
    local cur prev words cword split
    _init_completion -s || return

    local commands='show set generate batch import export flyer publish'
    local with_value='--format --output --currency --data-folder --jobs --from --shard --pictures-dir --style --site-address
        --out-dir --paper --identity --password-file --known-hosts --timeout'

    # The command is the first word after the program's name and any --quiet.
    local base=1
    while [[ ${words[base]-} == --quiet ]] && ((base < cword)); do ((base++)); done
    local command=${words[base]-}
    if ((cword == base)); then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--help --quiet --version' -- "$cur"))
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
        --format)
            # show prints only RESO; import and export also take CSV.
            if [[ $command == show ]]; then
                COMPREPLY=($(compgen -W 'reso' -- "$cur"))
            else
                COMPREPLY=($(compgen -W 'reso csv' -- "$cur"))
            fi
            return
            ;;
        --data-folder | --out-dir | --pictures-dir)
            _filedir -d
            return
            ;;
        --output)
            # set writes a project, export a file of listings.
            if [[ $command == export ]]; then
                _filedir 'json|csv'
            else
                _filedir qvt
            fi
            return
            ;;
        --from | --identity | --password-file | --known-hosts)
            _filedir
            return
            ;;
        --jobs | --shard | --site-address | --currency | --timeout)
            # Free text: numbers, I/N, an address, an ISO 4217 code.
            return
            ;;
    esac
    $split && return

    # Which positional argument is being typed: options and their values do not count, and
    # everything after "--" is positional.
    local i word position=0 ended=false first=
    for ((i = base + 1; i < cword; i++)); do
        word=${words[i]}
        if ! $ended && [[ $word == -- ]]; then
            ended=true
        elif ! $ended && [[ $word == -* ]]; then
            [[ $word != *=* && " ${with_value//$'\n'/ } " == *" $word "* ]] && ((i++))
        else
            ((position == 0)) && first=$word
            ((position++))
        fi
    done

    if ! $ended && [[ $cur == -* ]]; then
        local options
        case $command in
            show) options='--format' ;;
            set) options='--output --currency --open-house --tour-url --geo --language' ;;
            generate) options='--data-folder --open --style --site-address --unbranded --currency --open-house
                --tour-url --geo --language --with-flyer' ;;
            batch) options='--data-folder --jobs --from --shard --pictures-dir --copy-fixed-images --style
                --site-address --unbranded --currency --out-dir --open-house --tour-url --geo --language
                --with-flyer' ;;
            import) options='--format --out-dir --pictures-dir' ;;
            export) options='--format --output' ;;
            flyer) options='--paper --site-address --unbranded' ;;
            publish) options='--identity --password-file --known-hosts --accept-new-host-key --dry-run --json
                --timeout --replace-foreign' ;;
            *) return ;;
        esac
        COMPREPLY=($(compgen -W "$options --help --quiet" -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi

    case $command in
        show) ((position == 0)) && _filedir qvt ;;
        set) ((position == 0)) && _filedir qvt ;;
        batch)
            # Projects, or a single file of listings in their place.
            if ((position == 0)); then
                _filedir 'qvt|json|csv'
            elif [[ ! ${first,,} =~ \.(json|csv)$ ]]; then
                _filedir qvt
            fi
            ;;
        import) ((position == 0)) && _filedir 'json|csv' ;;
        export) _filedir qvt ;;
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
