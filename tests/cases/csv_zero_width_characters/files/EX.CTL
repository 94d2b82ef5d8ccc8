* zero-width characters take a column in --csv
3
aaaaaa nnn
* end
