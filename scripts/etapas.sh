# Para ser lido com `source`: `etapa NOME COMANDO...` roda o comando e diz, na saída de erro,
# quanto a etapa levou; assim o CI mostra onde vai o tempo.
etapa() {
    local nome=$1 inicio=$SECONDS
    shift
    "$@"
    echo "== etapa $nome: $((SECONDS - inicio)) s" >&2
}
