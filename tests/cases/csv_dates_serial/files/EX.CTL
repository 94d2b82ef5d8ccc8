4
aaaaaaaaa MMMDDDYY
aaaaaaaaa YYYYMMDDHHUU
2
aaaaaaaaa HHHUUUSS
* end
