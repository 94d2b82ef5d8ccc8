2
aaaaa
