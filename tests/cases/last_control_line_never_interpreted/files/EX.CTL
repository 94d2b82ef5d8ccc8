aaaaa
MM/DD/YY
