2
aaa
0.5
aaa
* end
