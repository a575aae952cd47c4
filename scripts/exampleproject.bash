# Sourced by scripts/run and scripts/screenshots: make_example_project BIN makes a copy of examples/
# in a temporary folder (removed when the calling script ends) with the programs' settings and the
# pair's dictionary of its own, adds the bundle to a French project there with the command-line tool
# in BIN, and sets example_project to the project's path.
make_example_project() {
    local bin=$1
    example_work=$(mktemp -d)
    trap 'rm -rf "$example_work"' EXIT
    cp -R examples/. "$example_work/"
    export QUILLMERE_DEFAULTS="$example_work/defaults.ini"
    export XDG_DATA_HOME="$example_work/data" XDG_CONFIG_HOME="$example_work/config"
    mkdir -p "$XDG_DATA_HOME/Quillmere"
    cp examples/English-French.strings "$XDG_DATA_HOME/Quillmere/"
    example_project="$example_work/Sample.qmproj"
    "$bin/quillmere-cli" project new "$example_project" --title Sample --base English --target French >/dev/null
    "$bin/quillmere-cli" project add "$example_project" "$example_work/Sample.app" \
        --previous "$example_work/Sample.app" >/dev/null
}
