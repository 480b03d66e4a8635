# SPDX-License-Identifier: Apache-2.0
# fish completion for domicra-site: commands, options and the files each place takes.

set -l commands show set generate batch import export flyer publish

complete -c domicra-site -f
complete -c domicra-site -n "not __fish_seen_subcommand_from $commands" -s h -l help -d 'Print the usage text'
complete -c domicra-site -n "not __fish_seen_subcommand_from $commands" -l quiet -d 'Leave out the lines that only say what went well'
complete -c domicra-site -n "not __fish_seen_subcommand_from $commands" -l version -d 'Print the version'
complete -c domicra-site -n "not __fish_seen_subcommand_from $commands" -a show -d "Print a project's fields as JSON"
complete -c domicra-site -n "not __fish_seen_subcommand_from $commands" -a set -d 'Set fields of a project'
complete -c domicra-site -n "not __fish_seen_subcommand_from $commands" -a generate -d 'Write the web site of a project'
complete -c domicra-site -n "not __fish_seen_subcommand_from $commands" -a batch -d 'Write one site per project'
complete -c domicra-site -n "not __fish_seen_subcommand_from $commands" -a import -d 'Write one project per listing of a RESO or CSV file'
complete -c domicra-site -n "not __fish_seen_subcommand_from $commands" -a export -d 'Write projects as RESO JSON or CSV'
complete -c domicra-site -n "not __fish_seen_subcommand_from $commands" -a flyer -d 'Write the open-house flyer as a PDF'
complete -c domicra-site -n "not __fish_seen_subcommand_from $commands" -a publish -d 'Upload a generated site'

# Projects and the files each command writes.
complete -c domicra-site -n "__fish_seen_subcommand_from show set generate batch export flyer" -a '(__fish_complete_suffix .qvt)'
complete -c domicra-site -n "__fish_seen_subcommand_from batch import" -a '(__fish_complete_suffix .json)'
complete -c domicra-site -n "__fish_seen_subcommand_from batch import" -a '(__fish_complete_suffix .csv)'
complete -c domicra-site -n "__fish_seen_subcommand_from generate" -a '(__fish_complete_suffix .html)'
complete -c domicra-site -n "__fish_seen_subcommand_from flyer" -a '(__fish_complete_suffix .pdf)'
complete -c domicra-site -n "__fish_seen_subcommand_from publish" -a '(__fish_complete_directories)'

complete -c domicra-site -n "__fish_seen_subcommand_from $commands" -s h -l help -d "Print the command's help"
complete -c domicra-site -n "__fish_seen_subcommand_from $commands" -l quiet -d 'Leave out the lines that only say what went well'
complete -c domicra-site -n "__fish_seen_subcommand_from set" -l output -r -F -d 'Write the project to this file'
complete -c domicra-site -n "__fish_seen_subcommand_from export" -l output -r -F -d 'Write the listings to this file'
complete -c domicra-site -n "__fish_seen_subcommand_from show" -l format -x -a 'reso' -d 'Print the listing as RESO JSON'
complete -c domicra-site -n "__fish_seen_subcommand_from import export" -l format -x -a 'reso csv' -d 'RESO JSON or CSV'
complete -c domicra-site -n "__fish_seen_subcommand_from set generate batch" -l currency -x -d 'ISO 4217 code of the price'"'"'s currency'
complete -c domicra-site -n "__fish_seen_subcommand_from generate batch" -l data-folder -r -a '(__fish_complete_directories)' -d 'Folder that holds Domicra_Images/'
complete -c domicra-site -n "__fish_seen_subcommand_from generate" -l open -d 'Show the main page in the browser'
complete -c domicra-site -n "__fish_seen_subcommand_from generate batch" -l style -x -a 'classic modern' -d 'The kind of site'
complete -c domicra-site -n "__fish_seen_subcommand_from generate batch flyer" -l site-address -x -d 'Public https:// address of the site'
complete -c domicra-site -n "__fish_seen_subcommand_from generate batch flyer" -l unbranded -d 'Leave out the agent'
complete -c domicra-site -n "__fish_seen_subcommand_from batch" -l jobs -x -d 'Listings written side by side'
complete -c domicra-site -n "__fish_seen_subcommand_from batch" -l from -r -F -d 'File naming the projects, one a line'
complete -c domicra-site -n "__fish_seen_subcommand_from batch" -l shard -x -d 'Write only part I of N'
complete -c domicra-site -n "__fish_seen_subcommand_from batch" -l copy-fixed-images -d 'Copy the fixed site images instead of linking them'
complete -c domicra-site -n "__fish_seen_subcommand_from batch" -l out-dir -r -a '(__fish_complete_directories)' -d 'Folder of the sites'
complete -c domicra-site -n "__fish_seen_subcommand_from import" -l out-dir -r -a '(__fish_complete_directories)' -d 'Folder of the projects'
complete -c domicra-site -n "__fish_seen_subcommand_from batch import" -l pictures-dir -r -a '(__fish_complete_directories)' -d 'Folder of the downloaded pictures'
complete -c domicra-site -n "__fish_seen_subcommand_from flyer" -l paper -x -a 'letter a4' -d 'Page size'
complete -c domicra-site -n "__fish_seen_subcommand_from publish" -l identity -r -F -d 'Private key to log in with'
complete -c domicra-site -n "__fish_seen_subcommand_from publish" -l password-file -r -F -d 'File holding the password'
complete -c domicra-site -n "__fish_seen_subcommand_from publish" -l known-hosts -r -F -d 'Known server keys'
complete -c domicra-site -n "__fish_seen_subcommand_from publish" -l accept-new-host-key -d 'Record an unknown server key'
complete -c domicra-site -n "__fish_seen_subcommand_from publish" -l dry-run -d 'List what would be uploaded and removed'
complete -c domicra-site -n "__fish_seen_subcommand_from publish" -l json -d 'Print a summary as JSON'
complete -c domicra-site -n "__fish_seen_subcommand_from publish" -l timeout -x -d 'Seconds to wait for the server'
complete -c domicra-site -n "__fish_seen_subcommand_from publish" -l replace-foreign -d 'Replace files no publish put there'
complete -c domicra-site -n "__fish_seen_subcommand_from set generate batch" -l open-house -x -d 'Open houses of the modern page'
complete -c domicra-site -n "__fish_seen_subcommand_from set generate batch" -l tour-url -x -d 'Tour or video address'
complete -c domicra-site -n "__fish_seen_subcommand_from set generate batch" -l geo -x -d 'Map point as LAT,LON'
complete -c domicra-site -n "__fish_seen_subcommand_from set generate batch" -l language -x -a 'en de es fr' -d 'Language of the modern page'
complete -c domicra-site -n "__fish_seen_subcommand_from generate batch" -l with-flyer -d 'Also write flyer.pdf beside the modern page'
